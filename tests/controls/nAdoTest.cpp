// The connection control and the library module's helpers.
#include "ControlsTestUtil.h"
#include "controls/nAdo.h"
#include "controls/nControlFactory.h"
#include "controls/nText.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// googletest builds a new fixture for each test, so each has its own temporary folder, removed
// with it, and its own record of message boxes.
class AdoTest : public ::testing::Test {
protected:
    void SetUp() override { ctltest::resetShared(); }
    ctltest::LibBoxes boxes;
    QTemporaryDir dir;

    // Makes a database file for a control to open and returns its path. The file name is fixed, so
    // it serves one database per test. The checks are EXPECTs because an ASSERT can't be used in a
    // function that returns a value.
    QString makeDb(bool withInstall)
    {
        const QString file = dir.filePath(QStringLiteral("emp.db"));
        nConnection c;
        EXPECT_TRUE(c.openSqlite(file));
        if (withInstall) {
            // The result is only required not to be negative, so 0 counts as success.
            EXPECT_GE(c.execute(QStringLiteral("CREATE TABLE [Instalacion de Empresa] (ID integer)")), 0);
        }
        // Closed before returning, so that the control under test opens the file itself.
        c.close();
        return file;
    }
};

// Walks through the states ValidConnection tells apart: 10001 with no shared connection, 10002
// with one that is closed, and 0 with one that works.
TEST_F(AdoTest, ConnectsTheSharedConnection)
{
    nAdo ado;
    ado.setAdoCnProvider(adoJet);
    ado.setAdoJetDatabase(makeDb(true));
    EXPECT_EQ(NewModule::ValidConnection(), 10001);
    EXPECT_EQ(ado.Connect(), 0);
    EXPECT_EQ(NewModule::ValidConnection(), 0);
    // The shared connection is the control's own object and not a second one, so closing it
    // through ado below shows in the module too.
    EXPECT_EQ(NewModule::cnn(), &ado.connection());
    // an empty installation table is no reason to call a working connection broken
    EXPECT_TRUE(ado.VerifyConnection());
    // closed by an outside cause: reopened
    ado.connection().close();
    EXPECT_EQ(NewModule::ValidConnection(), 10002);
    // VerifyConnection does more than test: it opens the closed connection again.
    EXPECT_TRUE(ado.VerifyConnection());
    EXPECT_EQ(NewModule::ValidConnection(), 0);
    ado.Disconnect();
    EXPECT_EQ(NewModule::ValidConnection(), 10001);
    // After Disconnect the shared connection is gone, and VerifyConnection does not bring it back
    // as it did after the mere close.
    EXPECT_FALSE(ado.VerifyConnection());
}

// A failed Connect must not leave the earlier connection shared, or statements would go on to a
// database other than the one asked for.
TEST_F(AdoTest, FailedConnectLeavesNoSharedConnection)
{
    nAdo ado;
    ado.setAdoCnProvider(adoJet);
    ado.setAdoJetDatabase(makeDb(true));
    ASSERT_EQ(ado.Connect(), 0);
    // The file was never created, so opening it has to fail while the first connection is still in
    // use.
    ado.setAdoJetDatabase(dir.filePath(QStringLiteral("missing.db")));
    EXPECT_NE(ado.Connect(), 0);
    EXPECT_EQ(NewModule::ValidConnection(), 10001);
    EXPECT_FALSE(ado.ErrorDescription.isEmpty());
    ASSERT_FALSE(boxes.titles.isEmpty());
    EXPECT_EQ(boxes.titles.last(), QStringLiteral("Error de conexión"));
    // a kind that cannot be opened fails with a non-zero result
    ado.setAdoCnProvider(adoODBC);
    // This kind yields no connection string at all.
    EXPECT_TRUE(ado.ConnectionString().isEmpty());
    ado.setDisplayErrors(false);
    // Counted first, to show that with DisplayErrors off the failure is told by the result alone
    // and adds no box.
    const int shown = int(boxes.prompts.size());
    EXPECT_NE(ado.Connect(), 0);
    EXPECT_EQ(boxes.prompts.size(), shown);
}

// Follows a password through the places where it could come out: connection string, stored
// properties, error description and message boxes.
TEST_F(AdoTest, PasswordStaysInMemory)
{
    nAdo ado;
    // no built-in administrative login
    EXPECT_TRUE(ado.AdoCnUsuario().isEmpty());
    ado.setAdoCnProvider(adoSQL);
    ado.setAdoSqlServer(QStringLiteral("SRV"));
    ado.setAdoSqlDatabase(QStringLiteral("EMP1"));
    ado.setAdoCnUsuario(QStringLiteral("kron"));
    ado.setAdoCnPassword(QStringLiteral("s3cr3t"));
    // The string is complete except for the password, although one has been set.
    EXPECT_EQ(ado.ConnectionString(), QStringLiteral("provider=PostgreSQL;Data Source=SRV;Initial Catalog=EMP1;User Id=kron"));
    const QVariantMap bag = ado.writeProperties();
    // Values are searched as well as keys, so a password stored under another name would be found
    // too.
    for (auto it = bag.begin(); it != bag.end(); ++it) {
        EXPECT_FALSE(it.key().contains(QStringLiteral("Password"), Qt::CaseInsensitive));
        EXPECT_FALSE(it.value().toString().contains(QStringLiteral("s3cr3t")));
    }
    // The user name, unlike the password, is stored.
    EXPECT_EQ(bag.value(QStringLiteral("AdoCnUsuario")).toString(), QStringLiteral("kron"));
    // a password kept by an older window is not read back
    QVariantMap old = bag;
    // Builds what an older window would have stored: the current properties plus a password.
    old.insert(QStringLiteral("AdoCnPassword"), QStringLiteral("viejo"));
    nAdo other;
    other.readProperties(old);
    EXPECT_EQ(other.AdoSqlServer(), QStringLiteral("SRV"));
    // The server name was read from the same bag, so the bag was used; the password does not come
    // out again when the properties are written.
    EXPECT_FALSE(other.writeProperties().contains(QStringLiteral("AdoCnPassword")));
    // the failed connection's message and description carry no password
    ado.setAdoSqlServer(QStringLiteral("127.0.0.1:1"));
    // Nothing normally listens on port 1 of the local machine, so the attempt fails without
    // needing a server.
    EXPECT_NE(ado.Connect(), 0);
    EXPECT_FALSE(ado.ErrorDescription.contains(QStringLiteral("s3cr3t")));
    // Goes over every box of the test, not just the last.
    for (const QString& p : boxes.prompts) EXPECT_FALSE(p.contains(QStringLiteral("s3cr3t")));
}

// Only what differs from the defaults is written: after reading an empty bag the written one is
// empty too, and changing one property makes it appear.
TEST_F(AdoTest, StoredPropertiesAndDefaults)
{
    nAdo ado;
    ado.readProperties({});
    EXPECT_TRUE(ado.DisplayErrors());
    EXPECT_EQ(ado.HelpBar(), QStringLiteral("nHelpBar1"));
    EXPECT_EQ(ado.DateFormat(), QStringLiteral("mm/dd/yyyy"));
    EXPECT_EQ(ado.MainColor(), QColor(242, 247, 225));
    EXPECT_TRUE(ado.writeProperties().isEmpty());
    ado.setNewStyle(true);
    // The style is set for the whole library through the shared state, besides being a property of
    // this control.
    EXPECT_TRUE(NewModule::shared().gNewStyle);
    EXPECT_EQ(ado.writeProperties().value(QStringLiteral("NewStyle")).toBool(), true);
}

// SQLmake grows a statement in the caller's string, one column per call. The first call on an
// empty string writes the whole frame around its column.
TEST_F(AdoTest, StatementPieces)
{
    nAdo ado;
    QString sql;
    // An insert puts each new column in front of the earlier ones, in both lists, so A, B, C come
    // out as C, B, A with their values still matching.
    ado.SQLmake(sql, QStringLiteral("A"), QStringLiteral("T"), 1, sqlInsert);
    ado.SQLmake(sql, QStringLiteral("B"), QStringLiteral("T"), QStringLiteral("x'y"), sqlInsert);
    ado.SQLmake(sql, QStringLiteral("C"), QStringLiteral("T"), QDate(2024, 1, 31), sqlInsert);
    // Numbers go in bare, a quote inside a text is doubled, and a date without a time gets
    // midnight.
    EXPECT_EQ(sql, QStringLiteral("INSERT INTO [T] ([C], [B], [A]) VALUES ('2024-01-31 00:00:00', 'x''y', 1)"));

    // text is stored as typed, "%" included
    QString upd;
    // An update adds its columns at the end, so they keep the order of the calls. True is written
    // as 1.
    ado.SQLmake(upd, QStringLiteral("D"), QStringLiteral("T"), QStringLiteral("50%"), sqlUpdate);
    ado.SQLmake(upd, QStringLiteral("E"), QStringLiteral("T"), true, sqlUpdate);
    // The last argument false leaves the column out, so F is missing below.
    ado.SQLmake(upd, QStringLiteral("F"), QStringLiteral("T"), 2.5, sqlUpdate, false);
    EXPECT_EQ(upd, QStringLiteral("UPDATE [T] SET [D] = '50%', [E] = 1"));

    QString none;
    ado.SQLmake(none, QStringLiteral("A"), QStringLiteral("T"), 1, sqlUpdate, false);
    // With its only column left out, the string stays empty and no half statement is begun.
    EXPECT_TRUE(none.isEmpty());
    // the current save mode outside a save is refused with a box
    ado.SQLmake(none, QStringLiteral("A"), QStringLiteral("T"), 1);
    // Without a mode argument the shared gEsUpdate decides. The reset set it to 0, which is
    // neither insert nor update.
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(boxes.prompts.last(), QStringLiteral("Valor inválido de esUpdate = 0"));
    // With the mode set, the very same call works.
    NewModule::shared().gEsUpdate = sqlUpdate;
    ado.SQLmake(none, QStringLiteral("A"), QStringLiteral("T"), 1);
    EXPECT_EQ(none, QStringLiteral("UPDATE [T] SET [A] = 1"));
}

// This window has no help bar, so the search ends with a null pointer, and writing to the bar must
// then do nothing.
TEST_F(AdoTest, InicializarFindsTheFirstHelpBarByType)
{
    QWidget w;
    auto* ado = new nAdo(&w);
    ado->setAdoCnProvider(adoJet);
    ado->Inicializar();
    EXPECT_EQ(NewModule::shared().gHelpBar, nullptr);
    NewModule::WriteHelpBar(QStringLiteral("nada")); // nothing to write to
    // The date delimiter is also in place after Inicializar.
    EXPECT_EQ(NewModule::shared().gDelimFecha, QStringLiteral("'"));
}

// Checks where the log lies by default, then what one reported error writes to it and who may read
// the file.
TEST_F(AdoTest, ErrorLogGoesToTheDataFolder)
{
    const QString log = NewModule::errorLogFile();
    EXPECT_TRUE(log.startsWith(QString::fromLocal8Bit(qgetenv("KRONVALE_HOME"))));
    // From here the log goes to this test's folder, so the program's log is not touched.
    const QString mine = dir.filePath(QStringLiteral("lib.log"));
    NewModule::setErrorLogFile(mine);
    {
        // One an older build left readable by everyone.
        QFile viejo(mine);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        // The permissions are widened on purpose: the check below then shows that an existing file
        // is narrowed, not just that a new one starts narrow.
        ASSERT_TRUE(viejo.setPermissions(viejo.permissions() | QFileDevice::ReadOther | QFileDevice::ReadGroup));
    }
    boxes.answers << NewModule::vbCancel;
    // ManejaError returns the button chosen in the box, here the Cancel queued above.
    EXPECT_EQ(NewModule::ManejaError(QStringLiteral("nText"), QStringLiteral("Let Text"), QStringLiteral("falla")),
              NewModule::vbCancel);
    // Taken back before the ASSERTs below, which could end the test early and leave the log
    // pointing into a folder about to be removed.
    NewModule::setErrorLogFile(QString());
    QFile f(mine);
    // It holds the failing statements: for the program's user alone.
    EXPECT_EQ(f.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The call gave neither a line nor an error number, and both are written as 0.
    EXPECT_TRUE(text.contains(QStringLiteral("Generado en: Módulo:nText  ->Rutina:Let Text  ->Linea:0")));
    EXPECT_TRUE(text.contains(QStringLiteral("Descripción: 0  falla")));
    // without extra text the description shows twice in the box
    EXPECT_EQ(boxes.prompts.last(), QStringLiteral("Módulo nText.Let Text.0\nfalla\n\nfalla"));
}

// Pins down how texts become numbers, where the helpers differ in what they skip, cut or refuse.
TEST_F(AdoTest, TextAndNumberHelpers)
{
    // Decimals are cut towards zero, so -12.9 gives -12 and not -13.
    EXPECT_EQ(NewModule::lVal(QStringLiteral("-12.9")), -12);
    EXPECT_EQ(NewModule::lVal(QStringLiteral("1,234.56")), 1234);
    // Of the 11 digits only the first 9 are used, which always fit in 32 bits.
    EXPECT_EQ(NewModule::lVal(QStringLiteral("12345678901")), 123456789);
    EXPECT_EQ(NewModule::lVal(QStringLiteral("abc")), 0);
    // A minus after the first digit is skipped like any other character, leaving 12.
    EXPECT_EQ(NewModule::lVal(QStringLiteral("1-2")), 12);
    // with the decimals rounded, halves to even
    EXPECT_EQ(NewModule::lVal(QStringLiteral("2.5"), true), 2);
    EXPECT_EQ(NewModule::lVal(QStringLiteral("3.5"), true), 4);
    EXPECT_EQ(NewModule::lVal(QStringLiteral("1,234.56"), true), 1235);
    // the number at the start of a text, as a line of a file or a stored field is read
    const struct {
        const char* text;
        double value;
        // Tells a number that is 0 from a text with none to read, as both give the value 0.
        bool read;
    } leading[] = {{"  12abc", 12, true},  {"-3.5x", -3.5, true}, {"+7,2", 7, true},     {"1.2.3", 1.2, true},
                   {".5", 0.5, true},      {"1 2", 1, true},      {"abc", 0, false},     {"", 0, false},
                   {"-", 0, false},        {"x12", 0, false},     {"00000000018", 18, true},
                   {"123456789012", 123456789012.0, true}};
    for (const auto& c : leading) {
        SCOPED_TRACE(c.text);
        // Preset to the opposite of what is expected, so the check fails if Val leaves it unset.
        bool read = !c.read;
        EXPECT_DOUBLE_EQ(NewModule::Val(QString::fromUtf8(c.text), &read), c.value);
        EXPECT_EQ(read, c.read);
        // The whole-number reading agrees with Val cut towards zero: -3.5x gives -3 and .5 gives
        // 0.
        EXPECT_EQ(NewModule::ValEntero(QString::fromUtf8(c.text)), qint64(c.value));
    }
    // Twenty digits do not fit in a qint64; the result is 0, not a wrapped or clamped number.
    EXPECT_EQ(NewModule::ValEntero(QStringLiteral("99999999999999999999")), 0);
    // The leading minus and the first point are kept, and the reading stops at the second point.
    EXPECT_EQ(NewModule::OnlyNumeros(QStringLiteral(" -1.2.3 ")), QStringLiteral("-1.2"));
    EXPECT_EQ(NewModule::OnlyNumeros(QStringLiteral(".")), QString());
    // The currency sign and the thousands comma are dropped without ending the number.
    EXPECT_EQ(NewModule::OnlyNumeros(QStringLiteral("$1,500.00")), QStringLiteral("1500.00"));
    // Levels are the parts between spaces, counted from 1. A level of 0 or one past the last gives
    // an empty text.
    EXPECT_EQ(NewModule::GetNivel(QStringLiteral("01 02 03"), 2), QStringLiteral("02"));
    EXPECT_EQ(NewModule::GetNivel(QStringLiteral("01 02"), 3), QString());
    EXPECT_EQ(NewModule::GetNivel(QStringLiteral("01 02"), 0), QString());
    EXPECT_EQ(NewModule::GetNivel(QString(), 1), QString());
    // Matches may overlap: aa is found in aaa at positions 0 and 1. The next check shows that case
    // is ignored.
    EXPECT_EQ(NewModule::strCount(QStringLiteral("aaa"), QStringLiteral("aa")), 2);
    EXPECT_EQ(NewModule::strCount(QStringLiteral("A-a"), QStringLiteral("a")), 2);
    EXPECT_EQ(NewModule::quoteText(QStringLiteral("01 O'B")), QStringLiteral("'01 O''B'"));
}

// Magenta pixels are left out of the region, so an all-magenta picture gives an empty one.
TEST_F(AdoTest, RegionOfNonMagentaPixels)
{
    QImage img(5, 3, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    EXPECT_TRUE(NewModule::MakeRegion(img).isEmpty());
    // The black column is the last of the picture, so its run ends at the picture's edge and not
    // at a magenta pixel.
    for (int y = 0; y < 3; ++y) img.setPixelColor(4, y, Qt::black);
    const QRegion r = NewModule::MakeRegion(img);
    EXPECT_EQ(r.boundingRect(), QRect(4, 0, 1, 3));
}

// The names are matched without regard to case, and an unknown one gives null. The widgets are
// made here without a parent, so the test deletes them itself.
TEST_F(AdoTest, FactoryCreatesByProgId)
{
    QWidget* w = nControlFactory::create(QStringLiteral("Trelmic.nText"));
    ASSERT_NE(w, nullptr);
    EXPECT_NE(qobject_cast<nText*>(w), nullptr);
    delete w;
    QWidget* a = nControlFactory::create(QStringLiteral("trelmic.nado"));
    // qobject_cast of null is null, so this also fails when nothing was created.
    EXPECT_NE(qobject_cast<nAdo*>(a), nullptr);
    delete a;
    EXPECT_EQ(nControlFactory::create(QStringLiteral("Trelmic.NoExiste")), nullptr);
}

} // namespace
