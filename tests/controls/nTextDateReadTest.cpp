// A bound date field reading its column on both engines: SQLite hands dates over as
// "yyyy-MM-dd HH:mm:ss" text, PostgreSQL as a date-time; the field must show the same date.
#include "ControlsTestUtil.h"
#include "common/TestDb.h"
#include "controls/nBarra.h"
#include "controls/nText.h"

namespace {

class DateRead : public ctltest::LibDbTest {
protected:
    void SetUp() override
    {
        ctltest::LibDbTest::SetUp();
        if (IsSkipped()) return;
        const QString dateType = cnn().provider() == nProviderPostgres ? QStringLiteral("timestamp") : QStringLiteral("TEXT");
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE TABLE [CAT FECHAS] ([NUM] INTEGER PRIMARY KEY, [FECHA] ") + dateType +
                                QStringLiteral(", [TEXTO] VARCHAR(20))")),
                  0);
        NewModule::AddCatalogo(QStringLiteral("Fechas,CAT FECHAS|NUM,5|TEXTO,20"));
    }
    void addRow(int num, const QVariant& fecha, const QString& texto = QString())
    {
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CAT FECHAS] ([NUM], [FECHA], [TEXTO]) VALUES (?, ?, ?)"),
                                {num, fecha, texto.isEmpty() ? QVariant() : QVariant(texto)}),
                  1);
    }
    QDate storedDate(int num)
    {
        nRecordset rs = cnn().open(QStringLiteral("SELECT [FECHA] FROM [CAT FECHAS] WHERE [NUM] = ?"), {num});
        return rs.ok() && !rs.eof() ? rs.toDate(QStringLiteral("FECHA")) : QDate();
    }
};

TEST_P(DateRead, LoadsTheColumnOfTheRow)
{
    addRow(1, QDate(2024, 2, 29));
    addRow(2, QVariant());
    addRow(3, QDate(1899, 12, 30)); // the program's "no date"
    addRow(4, QVariant(), QStringLiteral("15/03/2023"));

    ctltest::Window w;
    auto* field = w.add(new nText);
    field->setEdit(nText::fecha);

    struct Case {
        int num;
        const char* campo;
        QDate expected;
        QString shown;
    } cases[] = {
        {1, "FECHA", QDate(2024, 2, 29), QStringLiteral("29/02/2024")},
        {2, "FECHA", QDate(), QString()}, // a null column empties a field that held a date
        {3, "FECHA", QDate(), QString()}, // the day 0 shows as empty
        {4, "TEXTO", QDate(2023, 3, 15), QStringLiteral("15/03/2023")}, // a typed date kept in a text column
    };
    for (const Case& c : cases) {
        field->setText(QDate(2001, 1, 1));
        field->setAdoCampo(QString::fromLatin1(c.campo));
        nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [CAT FECHAS] WHERE [NUM] = ?"), {c.num});
        ASSERT_TRUE(rs.ok() && !rs.eof()) << c.num;
        EXPECT_TRUE(field->LeerCampo(rs)) << c.num;
        EXPECT_EQ(field->storedText().toDate(), c.expected) << c.num;
        EXPECT_EQ(field->FormatText(), c.shown) << c.num;
    }
}

TEST_P(DateRead, RecordBarShowsAndSavesTheDate)
{
    addRow(10, QDate(2024, 2, 29));
    addRow(20, QVariant());

    QWidget form;
    auto* bar = new nBarra(&form);
    auto* key = new nText(&form);
    key->setEdit(nText::GetId);
    key->setAdoCampo(QStringLiteral("NUM"));
    auto* fecha = new nText(&form);
    fecha->setEdit(nText::fecha);
    fecha->setAdoCampo(QStringLiteral("FECHA"));
    bar->setAdoTabla(QStringLiteral("Fechas"));
    // the host writes the field's value back, as a date parameter
    QObject::connect(bar, &nBarra::Grabar, [&](QString& ssql, int& mode, bool&) {
        EXPECT_EQ(mode, sqlUpdate);
        cnn().execute(QStringLiteral("UPDATE [CAT FECHAS] SET [FECHA] = ? WHERE [NUM] = ?"),
                      {fecha->Text().toDate(), bar->Registro()});
        ssql.clear();
    });
    form.show();

    bar->InitData();
    ASSERT_EQ(bar->Registro(), 10);
    EXPECT_EQ(fecha->FormatText(), QStringLiteral("29/02/2024"));

    // saving the untouched record stores the date it showed
    cnn().execute(QStringLiteral("UPDATE [CAT FECHAS] SET [FECHA] = NULL WHERE [NUM] = 10"));
    bar->setModificado(true);
    bar->doBoton(10);
    EXPECT_FALSE(bar->Modificado());
    EXPECT_EQ(storedDate(10), QDate(2024, 2, 29));

    bar->doBoton(7); // the row without a date empties the field
    ASSERT_EQ(bar->Registro(), 20);
    EXPECT_FALSE(fecha->storedText().toDate().isValid());
    EXPECT_TRUE(fecha->FormatText().isEmpty());

    bar->doBoton(6); // and the dated row shows its date again
    ASSERT_EQ(bar->Registro(), 10);
    EXPECT_EQ(fecha->storedText().toDate(), QDate(2024, 2, 29));
}

} // namespace

KV_DB_TEST_SUITE(DateRead);
