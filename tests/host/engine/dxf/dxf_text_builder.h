#pragma once
// Builds DXF text group by group, for tests that need small drawings.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <string>

namespace cadhost::engine::testing {

class DxfTextBuilder {
public:
    DxfTextBuilder& operator()(int code, const QByteArray& value)
    {
        text_ += QByteArray::number(code).rightJustified(3, ' ') + "\r\n" + value + "\r\n";
        return *this;
    }
    DxfTextBuilder& operator()(int code, const char* value) { return (*this)(code, QByteArray(value)); }
    DxfTextBuilder& operator()(int code, const QString& value) { return (*this)(code, value.toUtf8()); }
    DxfTextBuilder& operator()(int code, double value) { return (*this)(code, QByteArray::number(value, 'g', 17)); }
    DxfTextBuilder& section(const char* name) { return (*this)(0, "SECTION")(2, name); }
    DxfTextBuilder& endsec() { return (*this)(0, "ENDSEC"); }
    DxfTextBuilder& eof() { return (*this)(0, "EOF"); }

    const QByteArray& bytes() const { return text_; }
    std::string text() const { return text_.toStdString(); }
    bool save(const QString& path) const
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(text_) == text_.size();
    }

private:
    QByteArray text_;
};

} // namespace cadhost::engine::testing
