#pragma once
// Base of every object the CAD host serves: a table of members found by name at
// run time (late binding). Properties are read with get and written with put;
// methods are called with a list of arguments. A failure is a HostError, which
// the bus adapter turns into an error reply with its number and description.

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace cadhost::server {

class AutomationObject;
using ObjectPtr = std::shared_ptr<AutomationObject>;

// Error numbers of the host's replies.
enum HostErrorNumber : long {
    ErrInvalidCall = 5,         // invalid procedure call or argument
    ErrTypeMismatch = 13,
    ErrUnknownMember = 438,     // no such property or method
    ErrArgumentCount = 450,     // wrong number of arguments
    ErrDeleted = 1001,          // the object's drawing was closed
    ErrNotFound = 1002,         // no member of a collection by that key
    ErrFileOpen = 1003,         // a drawing could not be opened
    ErrFileSave = 1004,         // a drawing could not be saved
    ErrNoDatabase = 1005,       // an external reference's drawing is not loaded
    ErrRefused = 1006,          // a value the host does not accept
    ErrPlot = 1007,             // a plot failed
    ErrInternal = 51,           // a fault inside the host
    ErrNoAddOn = 1008,          // no add-on program of that name
};

class HostError : public std::runtime_error {
public:
    HostError(long number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description)
    {
    }
    long number() const { return number_; }
    const QString& description() const { return description_; }

private:
    long number_;
    QString description_;
};

// Arguments of a method call, read with type checks: a wrong type is a
// "Type mismatch" error, a missing one an argument-count error.
class Args {
public:
    explicit Args(const QVariantList& values) : values_(values) {}
    qsizetype size() const { return values_.size(); }
    bool has(qsizetype i) const { return i < values_.size(); }
    const QVariant& raw(qsizetype i) const;
    QString string(qsizetype i) const;
    bool boolean(qsizetype i) const;
    qint64 integer(qsizetype i) const;
    double real(qsizetype i) const;
    QList<double> point(qsizetype i) const;
    ObjectPtr object(qsizetype i) const;
    // Collection keys: a 0-based index or a name.
    bool isIndex(qsizetype i) const;

private:
    const QVariantList& values_;
};

// Converts a value that arrived through put with the same checks as Args.
QString toString(const QVariant& v);
bool toBoolean(const QVariant& v);
qint64 toInteger(const QVariant& v);
double toReal(const QVariant& v);
QList<double> toPoint(const QVariant& v);
ObjectPtr toObject(const QVariant& v);

// Values the host hands back. Objects travel as object paths.
QVariant objectValue(const ObjectPtr& object);
QVariant objectListValue(const QList<ObjectPtr>& objects);

class AutomationObject : public std::enable_shared_from_this<AutomationObject> {
public:
    virtual ~AutomationObject() = default;

    QVariant get(const QString& member);
    void put(const QString& member, const QVariant& value);
    QVariant call(const QString& member, const QVariantList& args);

    QStringList memberNames() const;
    // False once what the object stands for is gone (its drawing was closed);
    // every member then fails with ErrDeleted.
    virtual bool alive() const { return true; }
    // Name used in error descriptions ("Document", "Layout", ...).
    virtual QString typeName() const = 0;

    // Members are registered by the object itself and, for members that belong
    // to another concern (plot settings of a layout, say), by that concern's own
    // code.
    using Getter = std::function<QVariant()>;
    using Setter = std::function<void(const QVariant&)>;
    using Method = std::function<QVariant(const Args&)>;

    void readable(const QString& name, Getter get);
    void writable(const QString& name, Getter get, Setter set);
    // A method taking between minArgs and maxArgs arguments.
    void method(const QString& name, int minArgs, int maxArgs, Method fn);

private:
    struct Member {
        Getter get;
        Setter set;
        Method fn;
        int minArgs = 0;
        int maxArgs = 0;
    };
    const Member& find(const QString& name) const;
    void checkAlive() const;

    QHash<QString, Member> members_;
    QStringList order_;
};

// Functions that add members to every new object of type T. Other concerns
// register them from their own source files (through a namespace-scope
// object); the type's factory applies them to each object it creates.
template <typename T>
class MemberExtensions {
public:
    using Extension = std::function<void(T&)>;
    static void add(Extension extension) { registered().push_back(std::move(extension)); }
    static void applyTo(T& object)
    {
        for (const Extension& extend : registered())
            extend(object);
    }

private:
    static std::vector<Extension>& registered()
    {
        static std::vector<Extension> extensions;
        return extensions;
    }
};

} // namespace cadhost::server

Q_DECLARE_METATYPE(cadhost::server::ObjectPtr)
Q_DECLARE_METATYPE(QList<cadhost::server::ObjectPtr>)
