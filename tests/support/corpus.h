#pragma once
#include <QString>
#include <QStringList>

namespace tessaro::testing {

// Folder of the shared drawing corpus, or an empty text when it is absent.
QString corpusDir();
// Files below the corpus whose names end in one of the suffixes (lower case,
// with the dot), sorted; empty when the corpus is absent.
QStringList corpusFiles(const QStringList& suffixes);

} // namespace tessaro::testing

// Skips the current test when the corpus is not there.
#define TESSARO_REQUIRE_CORPUS()                                                                              \
    do {                                                                                                       \
        if (::tessaro::testing::corpusDir().isEmpty())                                                        \
            GTEST_SKIP() << "drawing corpus not present";                                                     \
    } while (0)
