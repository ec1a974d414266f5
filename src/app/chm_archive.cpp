#include "app/chm_archive.h"

#include <QFile>
#include <QtEndian>

#include <chm_lib.h>

namespace tessaro {

namespace {

// No help page or picture comes near this; a larger object means damage.
constexpr qint64 maxObjectBytes = 64 * 1024 * 1024;

// The system data: a 4-byte version, then records of a 2-byte code, a 2-byte
// length and that many bytes. Code 2 holds the default topic.
const char* const systemObject = "/#SYSTEM";
constexpr quint16 defaultTopicCode = 2;

} // namespace

ChmArchive::ChmArchive(const QString& path)
{
    if (QFile::exists(path))
        file_ = chm_open(QFile::encodeName(path).constData());
}

ChmArchive::~ChmArchive()
{
    if (file_)
        chm_close(file_);
}

std::optional<QByteArray> ChmArchive::read(const QString& objectPath) const
{
    if (!file_)
        return std::nullopt;
    chmUnitInfo unit{};
    const QByteArray name = objectPath.toUtf8();
    if (name.size() > CHM_MAX_PATHLEN || chm_resolve_object(file_, name.constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    if (unit.length > quint64(maxObjectBytes))
        return std::nullopt;
    QByteArray bytes(qsizetype(unit.length), '\0');
    if (unit.length > 0
        && chm_retrieve_object(file_, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                               LONGINT64(unit.length))
               != LONGINT64(unit.length))
        return std::nullopt;
    return bytes;
}

QString ChmArchive::defaultTopic() const
{
    const QString fallback = QStringLiteral("/index.html");
    const auto system = read(QString::fromLatin1(systemObject));
    if (!system)
        return fallback;
    qsizetype at = 4;
    while (at + 4 <= system->size()) {
        const quint16 code = qFromLittleEndian<quint16>(system->constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(system->constData() + at + 2);
        at += 4;
        if (at + length > system->size())
            break;
        if (code == defaultTopicCode) {
            QByteArray topic = system->mid(at, length);
            const qsizetype end = topic.indexOf('\0');
            if (end >= 0)
                topic.truncate(end);
            if (topic.isEmpty())
                break;
            return topic.startsWith('/') ? QString::fromUtf8(topic) : QLatin1Char('/') + QString::fromUtf8(topic);
        }
        at += length;
    }
    return fallback;
}

} // namespace tessaro
