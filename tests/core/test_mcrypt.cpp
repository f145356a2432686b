#include "core/mCrypt.h"

#include <gtest/gtest.h>

TEST(mCrypt, RoundTripsAndStaysPrintable)
{
    const QStringList texts{QString(), QStringLiteral("a"), QStringLiteral("clave|con|barras"),
                            QStringLiteral("aaaaaaaaaaaa"), QStringLiteral("Año ñandú 123 ~ !"),
                            QStringLiteral("   blancos   ")};
    const QStringList keys{QString(), QStringLiteral("K"), QStringLiteral("7ACME SA DE CV")};
    for (const QString& key : keys) {
        for (const QString& text : texts) {
            const QString s = mCrypt::Crypt(text, key);
            EXPECT_EQ(mCrypt::DeCrypt(s, key), text) << text.toStdString() << " / " << key.toStdString();
            EXPECT_EQ(s.size(), text.size());
            for (QChar ch : s) EXPECT_TRUE(ch.unicode() >= 32) << "control character in output";
        }
    }
    // Repeated characters do not show through, and another key does not restore the text.
    const QString s = mCrypt::Crypt(QStringLiteral("aaaaaaaa"), QStringLiteral("K"));
    EXPECT_NE(s, QString(8, s.at(0)));
    EXPECT_NE(mCrypt::DeCrypt(mCrypt::Crypt(QStringLiteral("secreto"), QStringLiteral("uno")), QStringLiteral("dos")),
              QStringLiteral("secreto"));
}

TEST(mCrypt, OutputCanHoldBar)
{
    // Stored formats split on "|": callers must not assume the scrambled text is free of it.
    bool sawBar = false;
    for (int c = 32; c < 127 && !sawBar; ++c) sawBar = mCrypt::Crypt(QString(QChar(c)), QStringLiteral("K")) == QStringLiteral("|");
    EXPECT_TRUE(sawBar);
}
