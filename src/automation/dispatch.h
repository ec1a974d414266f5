#pragma once
// Late-bound automation: objects reached by member name, every call giving a
// value or an error number with its description. The program only ever talks to
// the CAD host through these types, so that a scripted fake can stand in for it.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace tessaro::automation {

class Dispatch;
using ObjectRef = std::shared_ptr<Dispatch>;

// Error numbers the client itself produces (the host sends its own).
enum ClientError : long {
    ErrObjectNotSet = 91,        // call on a null object
    ErrServerGone = 462,         // server vanished; description says "does not exist"
    ErrCannotCreate = 429,       // no instance could be created
    ErrNoRunningInstance = 4290, // attach found nobody
    ErrBadReply = 5,             // reply of an unexpected shape
    ErrTypeMismatch = 13,        // an argument of a type the bus cannot carry
    ErrAutomation = 440,         // any other failure the bus reports
};

class Result {
public:
    Result() = default;
    static Result fromValue(QVariant value);
    static Result fromError(long number, QString description);

    bool ok() const { return number_ == 0; }
    long errorNumber() const { return number_; }
    const QString& description() const { return description_; }
    const QVariant& value() const { return value_; }

    // Convenience readers; each gives an empty value when the result is an
    // error or holds something else.
    ObjectRef object() const;
    QList<ObjectRef> objects() const;
    QStringList strings() const;
    QList<double> doubles() const;
    QString string() const;
    qint64 integer() const;
    double real() const;
    bool boolean() const;

private:
    QVariant value_;
    long number_ = 0;
    QString description_;
};

class Dispatch {
public:
    virtual ~Dispatch() = default;
    virtual Result get(const QString& member) = 0;
    virtual Result put(const QString& member, const QVariant& value) = 0;
    virtual Result call(const QString& member, const QVariantList& args = {}) = 0;
};

// Finds or starts the server of a class identifier and hands out its
// application object.
class Connector {
public:
    virtual ~Connector() = default;
    virtual Result attach(const QString& classId) = 0;
    virtual Result create(const QString& classId) = 0;
};

// Helpers for a call chain on an object that may be null: a null object gives
// error 91, as late binding does.
Result get(const ObjectRef& object, const QString& member);
Result put(const ObjectRef& object, const QString& member, const QVariant& value);
Result call(const ObjectRef& object, const QString& member, const QVariantList& args = {});

} // namespace tessaro::automation

Q_DECLARE_METATYPE(tessaro::automation::ObjectRef)
Q_DECLARE_METATYPE(QList<tessaro::automation::ObjectRef>)
