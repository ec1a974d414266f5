#include "dxf/text_codec.h"

#include "dxf/dxf_release.h"

namespace cadhost::engine::dxf {

QByteArray charsetOfCodepage(const QString& codepage)
{
    const QString cp = codepage.trimmed().toUpper();
    if (cp.startsWith(QLatin1String("ANSI_"))) {
        const QString n = cp.mid(5);
        if (n == QLatin1String("932"))
            return "Shift_JIS";
        if (n == QLatin1String("936"))
            return "GBK";
        if (n == QLatin1String("949"))
            return "EUC-KR";
        if (n == QLatin1String("950"))
            return "Big5";
        if (n == QLatin1String("1361"))
            return "windows-1361";
        return "windows-" + n.toLatin1();
    }
    if (cp.startsWith(QLatin1String("DOS")))
        return "IBM" + cp.mid(3).toLatin1();
    if (cp.startsWith(QLatin1String("ISO8859_")))
        return "ISO-8859-" + cp.mid(8).toLatin1();
    if (cp == QLatin1String("UTF8") || cp == QLatin1String("UTF-8"))
        return "UTF-8";
    return {};
}

TextCodec::TextCodec()
    : decoder_(QStringDecoder::Latin1), encoder_(QStringEncoder::Latin1)
{
}

void TextCodec::setEncoding(const QString& version, const QString& codepage)
{
    names_.clear();
    utf8_ = usesUtf8(version);
    if (utf8_) {
        decoder_ = QStringDecoder(QStringDecoder::Utf8);
        encoder_ = QStringEncoder(QStringEncoder::Utf8);
        return;
    }
    const QByteArray charset = charsetOfCodepage(codepage);
    QStringDecoder d(charset.isEmpty() ? "windows-1252" : charset.constData());
    QStringEncoder e(charset.isEmpty() ? "windows-1252" : charset.constData(), QStringConverter::Flag::ConvertInvalidToNull);
    decoder_ = d.isValid() ? std::move(d) : QStringDecoder(QStringDecoder::Latin1);
    encoder_ = e.isValid() ? std::move(e) : QStringEncoder(QStringEncoder::Latin1);
}

QString TextCodec::decode(std::string_view bytes)
{
    bool plain = true;
    bool escapes = false;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            plain = false;
        else if (c == '\\')
            escapes = true;
    }
    QString text = plain ? QString::fromLatin1(bytes.data(), qsizetype(bytes.size()))
                         : decoder_.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return escapes ? resolveUnicodeEscapes(text) : text;
}

QString TextCodec::name(std::string_view bytes)
{
    const QByteArray key = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    auto it = names_.constFind(key);
    if (it != names_.constEnd())
        return it.value();
    QString value = decode(bytes);
    names_.insert(QByteArray(bytes.data(), qsizetype(bytes.size())), value);
    return value;
}

std::string TextCodec::encode(const QString& text)
{
    std::string out;
    out.reserve(std::size_t(text.size()));
    const auto ucs4 = text.toUcs4();
    for (char32_t c : ucs4) {
        if (c == '\n') {
            out += "^J";
            continue;
        }
        if (c == '\r')
            continue;
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        const QString one = QString::fromUcs4(&c, 1);
        QByteArray bytes = encoder_.encode(one);
        if (!encoder_.hasError() && !bytes.isEmpty() && !bytes.contains('\0')) {
            out.append(bytes.constData(), std::size_t(bytes.size()));
        } else {
            encoder_.resetState();
            for (QChar unit : one)
                out += "\\U+" + QString::number(unit.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')).toStdString();
        }
    }
    return out;
}

QString resolveUnicodeEscapes(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 6 < text.size() && (text[i + 1] == QLatin1Char('U') || text[i + 1] == QLatin1Char('u'))
            && text[i + 2] == QLatin1Char('+')) {
            bool ok = false;
            const uint code = QStringView(text).mid(i + 3, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace cadhost::engine::dxf
