// The check box: inverted values, statement pieces, reading a row, and a user toggle.
#include "controls/NewModule.h"
#include "controls/nCheck.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// Drives a check box through its three roles: building its piece of an INSERT or UPDATE, loading
// itself from a row, and reporting a user's toggle. The value and the drawn tick are separate, and
// statements are written from the value. A changed flag decides whether an update includes the
// box; a user's click sets it, and assigning the value from code clears it.
TEST(Check, InvertedValueAndStatementPieces)
{
    nCheck c;
    c.setAdoTabla(" T ");
    c.setAdoCampo(" ACTIVO ");
    c.setValueInverted(true);
    c.setValue(true);
    EXPECT_FALSE(c.ticked()); // shows clear
    QString sql;
    c.SQLmake(sql, sqlInsert);
    EXPECT_EQ(sql, QStringLiteral("INSERT INTO [T] ([ACTIVO]) VALUES (1)"));
    sql = QStringLiteral("INSERT INTO [T] ([A]) VALUES ('x')");
    c.SQLmake(sql, sqlInsert);
    // The column and its value both go in front of those already there, which keeps the two lists
    // in step.
    EXPECT_EQ(sql, QStringLiteral("INSERT INTO [T] ([ACTIVO], [A]) VALUES (1, 'x')"));
    sql.clear();
    c.SQLmake(sql, sqlUpdate); // not changed: untouched
    EXPECT_TRUE(sql.isEmpty());
    c.setModificado(true);
    c.SQLmake(sql, sqlUpdate);
    EXPECT_EQ(sql, QStringLiteral("UPDATE [T] SET [ACTIVO] = 1"));
    QStringList prompts;
    NewModule::setMsgBoxAnswerer([&](const QString& p, int, const QString&) {
        prompts << p;
        return NewModule::vbOK;
    });
    // Without an explicit mode SQLmake goes by this shared setting, and 0 is neither insert nor
    // update, so it reports the value.
    NewModule::shared().gEsUpdate = 0;
    c.SQLmake(sql); // no save under way
    EXPECT_EQ(prompts, (QStringList{"Valor inválido de esupdate = 0"}));
    // The answerer holds a reference to the local prompts list, so it must be removed before the
    // test returns.
    NewModule::setMsgBoxAnswerer(nullptr);
}

TEST(Check, ReadsItsColumn)
{
    QTemporaryDir dir;
    nConnection cnn;
    ASSERT_TRUE(cnn.openSqlite(dir.filePath("c.db")));
    cnn.execute("CREATE TABLE [T] ([B] INTEGER, [N] INTEGER)");
    cnn.execute("INSERT INTO [T] VALUES (NULL, NULL)");
    nCheck c;
    c.setAdoCampo("B");
    c.setValue(true);
    nRecordset rs = cnn.open("SELECT * FROM [T]");
    EXPECT_FALSE(c.LeerCampo(rs)); // a null boolean clears the box
    EXPECT_FALSE(c.Value());
    // With this option on, a null column leaves the current value alone.
    c.setAdoMantenerDato(true);
    c.setValue(true);
    EXPECT_FALSE(c.LeerCampo(rs));
    EXPECT_TRUE(c.Value()); // kept
    c.setAdoMantenerDato(false);
    c.setAdoCampo("N");
    c.setValueType(ChkByte);
    c.setValue(true);
    // Unlike the null boolean above, a null number counts as read, so the result is true.
    EXPECT_TRUE(c.LeerCampo(rs)); // a null number reads as clear
    EXPECT_FALSE(c.Value());
    rs.moveNext();
    EXPECT_TRUE(c.LeerCampo(rs)); // at the end
}

TEST(Check, UserToggleRaisesClickThenModificado)
{
    QWidget form;
    auto* c = new nCheck(&form);
    c->resize(10, 10);
    form.show();
    // The requested 10 x 10 is raised to 17 x 17.
    EXPECT_EQ(c->size(), QSize(17, 17));
    QStringList events;
    QObject::connect(c, &nCheck::Click, [&] { events << "Click"; });
    QObject::connect(c, &nCheck::ModificadoEvent, [&] { events << "Modificado"; });
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(c->Value());
    EXPECT_TRUE(c->Modificado());
    EXPECT_EQ(events, (QStringList{"Click", "Modificado"}));
    c->setValue(false); // from outside: no event, not changed
    EXPECT_FALSE(c->Modificado());
    EXPECT_EQ(events.size(), 2);
}
