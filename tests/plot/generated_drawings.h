#pragma once
// Small drawings written by the tests themselves, in the oldest DXF release.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <utility>

namespace tessaro::testing {

inline void writeTextFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toLatin1());
}

// A drawing in the oldest DXF release with one line and, for each pair of
// block name and saved path, an external reference inserted at the origin.
inline QString drawingText(const QList<std::pair<QString, QString>>& xrefs)
{
    QString blocks;
    QString inserts;
    for (const auto& [name, savedPath] : xrefs) {
        blocks += QStringLiteral("0\nBLOCK\n8\n0\n2\n%1\n70\n4\n10\n0.0\n20\n0.0\n30\n0.0\n3\n%1\n1\n%2\n"
                                 "0\nENDBLK\n8\n0\n")
                      .arg(name, savedPath);
        inserts += QStringLiteral("0\nINSERT\n8\n0\n2\n%1\n10\n0.0\n20\n0.0\n30\n0.0\n").arg(name);
    }
    return QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
                          "0\nSECTION\n2\nBLOCKS\n") +
           blocks + QStringLiteral("0\nENDSEC\n0\nSECTION\n2\nENTITIES\n") + QStringLiteral("0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n100.0\n21\n50.0\n31\n0.0\n") + inserts +
           QStringLiteral("0\nENDSEC\n0\nEOF\n");
}

} // namespace tessaro::testing
