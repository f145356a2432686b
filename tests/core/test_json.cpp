// The lenient JSON reader and the strict writer.
#include "core/JSON.h"

#include <QDate>
#include <gtest/gtest.h>

TEST(Json, ReadsLenientTextKeepingMemberOrder)
{
    // Beyond quotes, the text lacks commas after 2.5, after -3e2 and between the list and nulo.
    // Backslashes are doubled for C++, so the reader sees single ones.
    const QVariant v = JSON::ParseJson(QStringLiteral(
        "{ zeta : 1, 'alfa': 'dos \\'x\\'', \"m\\u00e9s\": [1, 2.5 -3e2 true] \n nulo: null, obj: {b: FALSE}, ruta: 'a\\/b\\\\c' }"));
    ASSERT_TRUE(v.canConvert<JSON::Dict>());
    const JSON::Dict d = v.value<JSON::Dict>();
    EXPECT_EQ(d.keys(), QStringList({QStringLiteral("zeta"), QStringLiteral("alfa"), QStringLiteral("més"), QStringLiteral("nulo"),
                                     QStringLiteral("obj"), QStringLiteral("ruta")}));
    // Numbers come back as double even when written whole.
    EXPECT_EQ(d.value(QStringLiteral("zeta")).typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(d.value(QStringLiteral("zeta")).toDouble(), 1.0);
    EXPECT_EQ(d.value(QStringLiteral("alfa")).toString(), QStringLiteral("dos 'x'"));
    const QVariantList l = d.value(QStringLiteral("més")).toList();
    ASSERT_EQ(l.size(), 4); // missing comma accepted
    EXPECT_DOUBLE_EQ(l.at(1).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(l.at(2).toDouble(), -300.0);
    EXPECT_EQ(l.at(3).toBool(), true);
    // A null member holds a real null value, which differs from the invalid QVariant of an absent
    // key.
    EXPECT_EQ(d.value(QStringLiteral("nulo")).typeId(), QMetaType::Nullptr);
    EXPECT_FALSE(d.value(QStringLiteral("obj")).value<JSON::Dict>().value(QStringLiteral("b")).toBool());
    EXPECT_EQ(d.value(QStringLiteral("ruta")).toString(), QStringLiteral("a/b\\c"));
    EXPECT_TRUE(JSON::lastError().isEmpty());
}

TEST(Json, InvalidTextGivesNothingOrThePartRead)
{
    // The top level must be an object or a list; a bare word, number or string is refused even
    // when well formed.
    for (const char* bad : {"", "hola", "12", "'x'"}) {
        EXPECT_FALSE(JSON::ParseJson(QString::fromUtf8(bad)).isValid()) << bad;
        EXPECT_FALSE(JSON::lastError().isEmpty());
    }
    // The open string swallows the closing bracket, so the object around it is never finished and
    // is left out, while 1 and 2 remain.
    const QVariant partial = JSON::ParseJson(QStringLiteral("[1, 2, {a: 'sin cerrar]"));
    EXPECT_FALSE(JSON::lastError().isEmpty());
    ASSERT_EQ(partial.toList().size(), 2);
    // Both members were complete before the text ended, so both are kept. A valid result therefore
    // does not prove that the text was whole; lastError() has to be checked too.
    const QVariant unclosed = JSON::ParseJson(QStringLiteral("{a: 1, b: 2"));
    EXPECT_EQ(unclosed.value<JSON::Dict>().count(), 2);
    EXPECT_FALSE(JSON::lastError().isEmpty());
}

TEST(Json, WritesCompactStrictJson)
{
    JSON::Dict inner;
    inner.insert(QStringLiteral("ok"), true);
    inner.insert(QStringLiteral("nada"), QVariant::fromValue(nullptr));
    JSON::Dict d;
    // z goes in before a, and the expected text keeps that order: members are written as inserted,
    // not sorted.
    d.insert(QStringLiteral("z"), 1);
    d.insert(QStringLiteral("a"), 2.5);
    d.insert(QStringLiteral("texto"), QStringLiteral("dí \"hola\"/\n\t\x01"));
    // Dates are written as text with the day first, so 2 March 2026 gives "02/03/2026".
    d.insert(QStringLiteral("fecha"), QDate(2026, 3, 2));
    d.insert(QStringLiteral("lista"), QVariantList{1, QStringLiteral("b"), QVariantList{}});
    d.insert(QStringLiteral("obj"), QVariant::fromValue(inner));
    EXPECT_EQ(JSON::ToJson(QVariant::fromValue(d)).toStdString(),
              QStringLiteral("{\"z\":1,\"a\":2.5,\"texto\":\"d\\u00ED \\\"hola\\\"\\/\\n\\t\\u0001\",\"fecha\":\"02/03/2026\","
                             "\"lista\":[1,\"b\",[]],\"obj\":{\"ok\":true,\"nada\":null}}").toStdString());
    // What the writer gives, the reader takes back unchanged.
    const QVariant back = JSON::ParseJson(JSON::ToJson(QVariant::fromValue(d)));
    EXPECT_EQ(back.value<JSON::Dict>().value(QStringLiteral("texto")).toString(), QStringLiteral("dí \"hola\"/\n\t\x01"));
    // An invalid QVariant is written as null, just like an explicit null.
    EXPECT_EQ(JSON::ToJson(QVariant()), QStringLiteral("null"));
    EXPECT_EQ(JSON::ToJson(-0.125), QStringLiteral("-0.125"));
}

// Nesting is refused past 200 levels with a clear error instead of exhausting the stack; 200
// levels still read. Deep texts of every shape (lists, objects, bare keys) are covered.
TEST(Json, NestingPastTheLimitIsRefusedNotACrash)
{
    // For example, depth 2 with brackets gives [[1]].
    const auto nested = [](int depth, const QString& open, const QString& close) {
        return open.repeated(depth) + QStringLiteral("1") + close.repeated(depth);
    };
    QVariant v = JSON::ParseJson(nested(200, "[", "]"));
    EXPECT_EQ(JSON::lastError(), QString());
    int levels = 0;
    // Each pass peels off one list, and the loop ends at the number inside, so levels counts the
    // real depth instead of trusting the absence of an error.
    while (v.typeId() == QMetaType::QVariantList) {
        v = v.toList().value(0);
        ++levels;
    }
    EXPECT_EQ(levels, 200);
    EXPECT_DOUBLE_EQ(v.toDouble(), 1.0);

    // 201 is the first depth refused. The last text mixes 3000 objects with 3000 lists and closes
    // none of them, yet the depth error must be the one reported.
    const QString cases[] = {nested(201, "[", "]"), nested(5000, "[", "]"), nested(100000, "{a:", "}"),
                             QStringLiteral("{\"k\":").repeated(3000) + QStringLiteral("[") + QString(3000, QChar('['))};
    for (const QString& text : cases) {
        JSON::ParseJson(text);
        EXPECT_TRUE(JSON::lastError().startsWith(QStringLiteral("El texto JSON tiene más de 200 niveles anidados")))
            << JSON::lastError().toStdString();
    }
}
