#include "dxf/xref_bind.h"

#include "dxf/app_groups.h"

#include "dxf/dxf_release.h"
#include "dxf/group_types.h"
#include "dxf/text_codec.h"
#include "model/group_text.h"

#include <QHash>

#include <functional>

namespace cadhost::engine::dxf {

namespace {

QString key(const QString& name) { return name.toUpper(); }

// Old names of one kind of symbol and the names they get in the host.
class NameMap {
public:
    void add(const QString& from, const QString& to) { names_.insert(key(from), to); }
    // Unmapped names stay as they are (symbols the host already has).
    QString operator()(const QString& name) const { return names_.value(key(name), name); }

private:
    QHash<QString, QString> names_;
};

template <typename List> bool taken(const List& list, const QString& name)
{
    for (const auto& item : list)
        if (item.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// XREF$0$NAME, or with the first free number.
template <typename List> QString boundName(const List& list, const QString& xref, const QString& name)
{
    for (int n = 0;; ++n) {
        const QString candidate = QStringLiteral("%1$%2$%3").arg(xref).arg(n).arg(name);
        if (!taken(list, candidate))
            return candidate;
    }
}

// The host's symbol that stands for the external one ("XREF|NAME"), if any.
template <typename List> auto* dependent(List& list, const QString& xref, const QString& name)
{
    const QString wanted = xref + QLatin1Char('|') + name;
    for (auto& item : list)
        if (item.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return &item;
    return static_cast<typename List::value_type*>(nullptr);
}

bool isBuiltInLinetype(const QString& name)
{
    return name.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0
           || name.compare(QLatin1String("Continuous"), Qt::CaseInsensitive) == 0;
}

constexpr std::uint16_t kXrefFlags = Block::External | Block::Overlay | Block::XrefDependent | Block::ResolvedXref;
constexpr std::int16_t kDependentSymbol = 16 | 32;

class Binder {
public:
    Binder(Drawing& host, const QString& blockName, const Drawing& xref, bool insertNames)
        : host_(host), xref_(xref), name_(blockName), insertNames_(insertNames),
          keepText_(hasSubclassMarkers(host.header.version) == hasSubclassMarkers(xref.header.version)
                    && usesUtf8(host.header.version) == usesUtf8(xref.header.version)
                    && host.header.codepage == xref.header.codepage)
    {
        xrefCodec_.setEncoding(xref.header.version, xref.header.codepage);
        hostCodec_.setEncoding(host.header.version, host.header.codepage);
    }

    QString bind()
    {
        Block* target = host_.findBlock(name_);
        if (!target)
            return QStringLiteral("there is no block named %1").arg(name_);
        if (!target->isXref())
            return QStringLiteral("%1 is not an external reference").arg(name_);
        const Block* model = xref_.modelSpace();
        if (!model)
            return QStringLiteral("the external drawing of %1 has no model space").arg(name_);

        mapLinetypes();
        mapLayers();
        mapTextStyles();
        const std::vector<const Block*> copied = mapBlocks();
        assignHandles(model->entities);
        for (const Block* b : copied)
            assignHandles(b->entities);

        // Blocks first: the target is found again by name afterwards, as
        // adding blocks may move it.
        for (const Block* b : copied) {
            Block* into = host_.findBlock(blocks_(b->name));
            into->entities.clear();
            for (const Entity& e : b->entities)
                into->entities.push_back(copy(e, into->recordHandle));
        }
        target = host_.findBlock(name_);
        target->flags &= std::uint16_t(~kXrefFlags);
        target->xrefPath.clear();
        target->beginRaw = {};
        if (target->beginHandle == 0)
            target->beginHandle = host_.newHandle();
        target->entities.clear();
        for (const Entity& e : model->entities)
            target->entities.push_back(copy(e, target->recordHandle));
        return {};
    }

private:
    // In insert mode a symbol the host already has is used as it is: returns
    // true (and maps the name) when that is the case.
    template <typename List> bool useExisting(const List& list, const QString& name, NameMap& names)
    {
        if (!insertNames_)
            return false;
        for (const auto& item : list)
            if (item.name.compare(name, Qt::CaseInsensitive) == 0) {
                names.add(name, item.name);
                return true;
            }
        return false;
    }

    template <typename List> QString newName(const List& list, const QString& name)
    {
        return insertNames_ ? name : boundName(list, name_, name);
    }

    void mapLinetypes()
    {
        for (const Linetype& t : xref_.linetypes) {
            if (isBuiltInLinetype(t.name) || t.name.isEmpty() || useExisting(host_.linetypes, t.name, linetypes_))
                continue;
            const QString to = newName(host_.linetypes, t.name);
            linetypes_.add(t.name, to);
            if (Linetype* dep = dependent(host_.linetypes, name_, t.name)) {
                dep->name = to;
                dep->flags &= std::int16_t(~kDependentSymbol);
                dep->raw = {};
            } else {
                Linetype copy = t;
                copy.name = to;
                copy.handle = host_.newHandle();
                copy.flags &= std::int16_t(~kDependentSymbol);
                copy.raw = {};
                host_.linetypes.push_back(std::move(copy));
            }
        }
    }

    void mapLayers()
    {
        for (const Layer& l : xref_.layers) {
            if (l.name == QLatin1String("0") || l.name.isEmpty() || useExisting(host_.layers, l.name, layers_))
                continue;
            const QString to = newName(host_.layers, l.name);
            layers_.add(l.name, to);
            Layer* dep = dependent(host_.layers, name_, l.name);
            Layer bound = dep ? *dep : l;
            bound.name = to;
            bound.linetype = linetypes_(l.linetype);
            bound.flags &= std::int16_t(~kDependentSymbol);
            bound.raw = {};
            bound.plotStyle = 0;
            if (dep) {
                *dep = std::move(bound);
            } else {
                bound.handle = host_.newHandle();
                host_.layers.push_back(std::move(bound));
            }
        }
    }

    void mapTextStyles()
    {
        for (const TextStyle& s : xref_.textStyles) {
            if (s.name.isEmpty() || useExisting(host_.textStyles, s.name, styles_))
                continue;
            const QString to = newName(host_.textStyles, s.name);
            styles_.add(s.name, to);
            if (TextStyle* dep = dependent(host_.textStyles, name_, s.name)) {
                dep->name = to;
                dep->flags &= std::int16_t(~kDependentSymbol);
                dep->raw = {};
            } else {
                TextStyle copy = s;
                copy.name = to;
                copy.handle = host_.newHandle();
                copy.flags &= std::int16_t(~kDependentSymbol);
                copy.raw = {};
                host_.textStyles.push_back(std::move(copy));
            }
        }
    }

    QString anonymousName(const QString& name)
    {
        // "*D12" keeps its kind letter and gets the first free number.
        const QString kind = name.mid(0, 2);
        for (int n = 1;; ++n) {
            const QString candidate = kind + QString::number(n);
            if (!host_.findBlock(candidate))
                return candidate;
        }
    }

    std::vector<const Block*> mapBlocks()
    {
        std::vector<const Block*> copied;
        for (const Block& b : xref_.blocks) {
            if (b.isModelSpace() || b.isPaperSpace() || b.name.isEmpty())
                continue;
            const bool anonymous = b.name.startsWith(QLatin1Char('*'));
            if (!anonymous && useExisting(host_.blocks, b.name, blocks_))
                continue;
            const QString to = anonymous ? anonymousName(b.name) : newName(host_.blocks, b.name);
            blocks_.add(b.name, to);
            Block* dep = anonymous ? nullptr : dependent(host_.blocks, name_, b.name);
            if (!dep) {
                host_.blocks.push_back(Block{});
                dep = &host_.blocks.back();
                dep->recordHandle = host_.newHandle();
                dep->beginHandle = host_.newHandle();
                dep->endHandle = host_.newHandle();
            }
            dep->name = to;
            dep->flags = std::uint16_t(b.flags & ~kXrefFlags);
            dep->basePoint = b.basePoint;
            dep->description = b.description;
            dep->layer = layers_(b.layer);
            dep->xrefPath = b.xrefPath;
            dep->recordRaw = {};
            dep->beginRaw = {};
            dep->endRaw = {};
            copied.push_back(&b);
        }
        return copied;
    }

    // New handles for the copied records, so that references between them
    // can follow.
    void assignHandles(const std::vector<Entity>& entities)
    {
        for (const Entity& e : entities) {
            if (e.properties.handle)
                handles_.insert(e.properties.handle, host_.newHandle());
            if (const Insert* in = e.as<Insert>()) {
                for (const Attribute& a : in->attributes)
                    if (a.properties.handle)
                        handles_.insert(a.properties.handle, host_.newHandle());
                if (in->seqendHandle)
                    handles_.insert(in->seqendHandle, host_.newHandle());
            } else if (const Polyline* pl = e.as<Polyline>()) {
                for (const Polyline::Vertex& v : pl->vertices)
                    if (v.handle)
                        handles_.insert(v.handle, host_.newHandle());
                if (pl->seqendHandle)
                    handles_.insert(pl->seqendHandle, host_.newHandle());
            }
        }
    }

    Handle mapped(Handle h) const { return handles_.value(h, 0); }

    void rehome(EntityProperties& p, Handle owner)
    {
        p.handle = mapped(p.handle);
        // Records that name no owner (old releases) keep naming none.
        p.owner = p.owner ? owner : 0;
        p.layer = layers_(p.layer);
        p.linetype = linetypes_(p.linetype);
        p.paperSpace = false;
    }

    Entity copy(const Entity& source, Handle owner)
    {
        Entity e = source;
        rehome(e.properties, owner);
        const Handle self = e.properties.handle;
        if (Text* t = e.as<Text>()) {
            t->style = styles_(t->style);
        } else if (MText* m = e.as<MText>()) {
            m->style = styles_(m->style);
        } else if (AttributeDefinition* def = e.as<AttributeDefinition>()) {
            def->attribute.properties = e.properties;
            def->attribute.text.style = styles_(def->attribute.text.style);
        } else if (Insert* in = e.as<Insert>()) {
            in->blockName = blocks_(in->blockName);
            for (Attribute& a : in->attributes) {
                rehome(a.properties, self);
                a.text.style = styles_(a.text.style);
            }
            in->seqendHandle = mapped(in->seqendHandle);
        } else if (Dimension* d = e.as<Dimension>()) {
            d->blockName = blocks_(d->blockName);
        } else if (Polyline* pl = e.as<Polyline>()) {
            for (Polyline::Vertex& v : pl->vertices) {
                v.handle = mapped(v.handle);
                v.layer = layers_(v.layer);
            }
            pl->seqendHandle = mapped(pl->seqendHandle);
        } else if (Leader* l = e.as<Leader>()) {
            l->annotation = mapped(l->annotation);
        } else if (Viewport* v = e.as<Viewport>()) {
            v->clipBoundary = mapped(v->clipBoundary);
            for (QString& layer : v->frozenLayers)
                layer = layers_(layer);
        }
        e.raw = keepText_ && !source.raw.empty() ? RawRecord{host_.keepText(rewrite(source.raw.text, owner))} : RawRecord{};
        return e;
    }

    std::string encodedName(std::string_view value, const NameMap& names)
    {
        return hostCodec_.encode(names(xrefCodec_.decode(value)));
    }

    std::string handleValue(Handle h) { return handleText(h).toStdString(); }

    // The record run's text with new handles, owners and symbol names.
    std::string rewrite(std::string_view text, Handle owner)
    {
        std::string_view type;
        AppGroups app;
        int record = -1;
        bool ownerSeen = false;
        Handle head = 0;
        return rewriteGroups(text, host_.lineEnding, [&](const Group& g, std::string* value) {
            if (g.code == 0) {
                type = trimmed(g.value);
                app = AppGroups();
                ++record;
                ownerSeen = false;
                return true;
            }
            if (app.inside(g))
                return false; // reactors and dictionaries of the other drawing
            switch (g.code) {
            case 5: {
                const Handle h = mapped(parseHandle(trimmed(g.value)));
                if (record == 0)
                    head = h;
                *value = handleValue(h);
                return true;
            }
            case 330:
                if (!ownerSeen) {
                    ownerSeen = true;
                    *value = handleValue(record == 0 ? owner : head);
                    return true;
                }
                break;
            case 67: return false;
            case 8: *value = encodedName(g.value, layers_); return true;
            case 6: *value = encodedName(g.value, linetypes_); return true;
            case 7:
                if (type == "TEXT" || type == "MTEXT" || type == "ATTRIB" || type == "ATTDEF")
                    *value = encodedName(g.value, styles_);
                return true;
            case 2:
                if (type == "INSERT" || type == "DIMENSION")
                    *value = encodedName(g.value, blocks_);
                return true;
            default: break;
            }
            if (valueTypeOf(g.code) == ValueType::Handle && g.code != 105)
                *value = handleValue(mapped(parseHandle(trimmed(g.value))));
            return true;
        });
    }

    Drawing& host_;
    const Drawing& xref_;
    QString name_;
    bool insertNames_;
    bool keepText_;
    TextCodec xrefCodec_;
    TextCodec hostCodec_;
    NameMap layers_;
    NameMap linetypes_;
    NameMap styles_;
    NameMap blocks_;
    QHash<Handle, Handle> handles_;
};

} // namespace

QString bindXref(Drawing& host, const QString& blockName, const Drawing& xref, bool insertNames)
{
    Binder binder(host, blockName, xref, insertNames);
    return binder.bind();
}

} // namespace cadhost::engine::dxf
