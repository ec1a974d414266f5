#pragma once
// Text values of DXF files: the drawing's code page before release 2007,
// UTF-8 from then on, and "\U+XXXX" escapes for characters the code page lacks.

#include <QHash>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <string>
#include <string_view>

namespace cadhost::engine::dxf {

// Name of the character set that a $DWGCODEPAGE value stands for
// ("ANSI_1252" gives "windows-1252"); empty when unknown.
QByteArray charsetOfCodepage(const QString& codepage);

class TextCodec {
public:
    TextCodec();
    // Sets what the text is written in. Until then text is read as Latin-1.
    void setEncoding(const QString& version, const QString& codepage);

    QString decode(std::string_view bytes);
    // A symbol name: decoded once per distinct name and shared afterwards.
    QString name(std::string_view bytes);
    // Text for a value line: in the code page where it can be, escapes for the
    // rest; line breaks are not allowed in a value and become "^J".
    std::string encode(const QString& text);

private:
    bool utf8_ = false;
    QStringDecoder decoder_;
    QStringEncoder encoder_;
    QHash<QByteArray, QString> names_;
};

// Replaces "\U+XXXX" escapes by the characters they stand for.
QString resolveUnicodeEscapes(const QString& text);

} // namespace cadhost::engine::dxf
