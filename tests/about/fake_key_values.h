#pragma once
#include "about/key_value_source.h"
#include "about/start_sys_info.h"
#include "app/message_boxes.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>

namespace tessaro::testing {

// A key store in memory. Each stored value is the exact bytes a query writes,
// with the type and the size the query reports.
class FakeKeyValues : public about::KeyValueSource {
public:
    struct Value {
        quint32 type = about::RegSz;
        QByteArray bytes;
        quint32 reportedSize = 0;
    };

    void put(const QString& key, const QString& name, Value value) { values_[key + "|" + name] = value; }
    // A string value written the usual way, with its terminator.
    void putString(const QString& key, const QString& name, const QString& text)
    {
        const QByteArray bytes = text.toUtf8() + '\0';
        put(key, name, {about::RegSz, bytes, quint32(bytes.size())});
    }

    long openKey(quint32 root, const QString& keyName, quint32 options, quint32 accessMask, KeyHandle* key) override
    {
        calls << QString("open %1 %2 %3 %4").arg(root, 0, 16).arg(keyName).arg(options).arg(accessMask, 0, 16);
        for (auto it = values_.cbegin(); it != values_.cend(); ++it)
            if (it.key().startsWith(keyName + "|")) {
                opened_ = keyName;
                *key = 7;
                return about::KeySuccess;
            }
        return 2;
    }

    long queryValue(KeyHandle key, const QString& valueName, quint32* type, char* buffer, quint32* size) override
    {
        calls << QString("query %1 %2 %3").arg(key).arg(valueName).arg(*size);
        const auto it = values_.constFind(opened_ + "|" + valueName);
        if (it == values_.cend())
            return 2;
        std::copy(it->bytes.cbegin(), it->bytes.cbegin() + qMin<qsizetype>(it->bytes.size(), *size), buffer);
        *type = it->type;
        *size = it->reportedSize;
        return about::KeySuccess;
    }

    void closeKey(KeyHandle key) override { calls << QString("close %1").arg(key); }

    QStringList calls;

private:
    QMap<QString, Value> values_;
    QString opened_;
};

class FakeStarter : public about::ProgramStarter {
public:
    QStringList existing;
    QStringList startable;
    QStringList started;

    bool fileExists(const QString& path) override { return existing.contains(path); }
    bool start(const QString& program) override
    {
        if (!startable.contains(program))
            return false;
        started << program;
        return true;
    }
};

class FakeMessageBoxes : public MessageBoxes {
public:
    QStringList shown;

    void information(const QString& title, const QString& text) override { shown << "information|" + title + "|" + text; }
    void critical(const QString& title, const QString& text) override { shown << "critical|" + title + "|" + text; }
    void plain(const QString& title, const QString& text) override { shown << "plain|" + title + "|" + text; }
    bool askYesNo(const QString& title, const QString& text) override
    {
        shown << "askYesNo|" + title + "|" + text;
        return false;
    }
};

} // namespace tessaro::testing
