// The absence import from YORP: the concept table, the connection from AS_CONTROL, and the
// replacement of the imported employees' absences around the range, in one transaction.
#include "SyncBaseFixture.h"
#include "controls/nConnection.h"
#include "controls/nGrid.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/RutinasAsistencia.h"
#include "core/Secrets.h"
#include "core/tCacheIncidencias.h"
#include "core/Sql.h"
#include "payroll/sync/ImportaYorp.h"
#include "payroll/sync/UT_IMPORTAYORP.h"

#include <QFontMetrics>

using namespace kvtest;

namespace syncYorp {

// Range used by importar when a test gives none: the first half of March 2021, both days included.
const QDate kIni(2021, 3, 1), kFin(2021, 3, 15);

// Two databases are at work: externa writes to the YORP side, while empresa and cnn() work on the
// company's. A test puts source rows in with yorp, runs importar, and compares the company tables
// through the text lists and marca.
class YorpTest : public SyncBaseTest {
protected:
    void SetUp() override
    {
        SyncBaseTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before the databases are used.
        if (IsSkipped() || HasFatalFailure()) return;
        externa(QStringLiteral("CREATE TABLE tblConcepto (Concepto VARCHAR(10), Nombre VARCHAR(60))"));
        externa(QStringLiteral("CREATE TABLE tblTrabConcepto (Trabajador INTEGER, Referencia VARCHAR(30), FechaInicio TIMESTAMP, "
                               "FechaFin TIMESTAMP, Concepto VARCHAR(10))"));
        // VAC is listed in both spellings, and one source row must still give one absence. INCRTY
        // and ZZZ are known to YORP but cannot be imported, which the warnings rely on.
        for (const char* c : {"VAC", "vac", "SUSP", "INCEG", "FEST", "INCRTY", "TXT", "ZZZ"})
            externa(QStringLiteral("INSERT INTO tblConcepto (Concepto, Nombre) VALUES (?, ?)"), {QString::fromLatin1(c), QStringLiteral("n")});
        // The setting is a text split by bars: a file path for SQLite, or server, database, user
        // and sealed password otherwise. The password is appended after arg has run, so a percent
        // sign in it cannot be taken for a placeholder.
        if (GetParam() == Engine::Sqlite) asControl = QStringLiteral("S|A|") + base.archivo;
        else
            asControl = QStringLiteral("S|S|%1|%2|%3|").arg(base.servidor, base.baseDatos, base.usuario) + Secrets::seal(base.password);
        ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("AS_CONTROL"), asControl));
        // Employees 5 and 6 exist; 7 is left out so that a row for it can be refused.
        for (long e : {5, 6}) empresa(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NVIGENTE) VALUES (?, 1)"), {qlonglong(e)});
        for (const auto& k : {std::pair{10, 4}, std::pair{7, 1}, std::pair{20, 4}})
            empresa(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, TIPOMOV) VALUES (?, 'k', ?)"), {k.first, k.second});
    }
    void yorp(long emp, const char* conc, const QDate& ini, const QDate& fin, const QString& ref = QStringLiteral("R1"))
    {
        externa(QStringLiteral("INSERT INTO tblTrabConcepto (Trabajador, Referencia, FechaInicio, FechaFin, Concepto) VALUES (?,?,?,?,?)"),
                {qlonglong(emp), ref, QDateTime(ini, QTime(0, 0)), QDateTime(fin, QTime(0, 0)), QString::fromLatin1(conc)});
    }
    void vacacion(long emp, const QDate& ini, const QDate& fin)
    {
        // Both end days count: 6 to 7 March is one day apart, plus one, so 2 days.
        ASSERT_TRUE(ImportaYorp::InsertaVacacion(emp, ini, double(ini.daysTo(fin) + 1), fin));
    }
    void incidencia(long emp, const QDate& d, int clave)
    {
        tCacheIncidencias c;
        // The comment "propia" marks the company's own incidences; imported ones carry the YORP
        // reference there, so the lists show which is which.
        ASSERT_TRUE(ImportaYorp::insertaPermiso(emp, d, clave, QStringLiteral("propia"), c));
    }
    void dia(long emp, const QDate& d)
    {
        empresa(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE) VALUES (?, ?)"), {Sql::fechaParam(d), qlonglong(emp)});
    }
    // A day-row column; -1 when the day has no row.
    long marca(long emp, const QDate& d, const char* col)
    {
        // The column name is pasted in while employee and date are bound. A null column also gives
        // -1, so 0 always means a row whose mark is off.
        const QVariant v = cnn().scalar(QStringLiteral("SELECT %1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH = ?")
                                            .arg(QLatin1String(col)),
                                        {qlonglong(emp), Sql::fechaParam(d)});
        return v.isValid() && !v.isNull() ? v.toLongLong() : -1;
    }
    QStringList vacaciones()
    {
        // One line per vacation: employee, first day, days, last day. The fixed order lets tests
        // compare whole lists.
        QStringList r;
        nRecordset rs = cnn().open(QStringLiteral("SELECT VAC_EMPCVE, VAC_FECHA, VAC_DIAS, vac_ffin FROM [REGISTRO DE VACACIONES] "
                                                  "ORDER BY VAC_EMPCVE, VAC_FECHA"));
        for (; !rs.eof(); rs.moveNext())
            r << QStringLiteral("%1 %2 %3 %4").arg(rs.text(QStringLiteral("VAC_EMPCVE")), rs.toDate(QStringLiteral("VAC_FECHA")).toString(Qt::ISODate))
                     .arg(rs.toDouble(QStringLiteral("VAC_DIAS"))).arg(rs.toDate(QStringLiteral("vac_ffin")).toString(Qt::ISODate));
        return r;
    }
    QStringList incidencias()
    {
        // One line per incidence: employee, day, # and its number within the day, k and its
        // concept key, then the comment.
        QStringList r;
        nRecordset rs = cnn().open(QStringLiteral("SELECT Inc_EmpCve, Inc_Fecha, Inc_Reg, Inc_ConCve, INC_COMENTARIO FROM [REGISTRO INCIDENCIAS] "
                                                  "ORDER BY Inc_EmpCve, Inc_Fecha, Inc_Reg"));
        for (; !rs.eof(); rs.moveNext())
            r << QStringLiteral("%1 %2 #%3 k%4 %5").arg(rs.text(QStringLiteral("Inc_EmpCve")), rs.toDate(QStringLiteral("Inc_Fecha")).toString(Qt::ISODate),
                                                       rs.text(QStringLiteral("Inc_Reg")), rs.text(QStringLiteral("Inc_ConCve")),
                                                       rs.text(QStringLiteral("INC_COMENTARIO")));
        return r;
    }
    QStringList incapacidades()
    {
        QStringList r;
        // Mind the table names: incapacities are read from [REGISTRO VACACIONES], while vacations
        // are in [REGISTRO DE VACACIONES].
        nRecordset rs = cnn().open(QStringLiteral("SELECT * FROM [REGISTRO VACACIONES] ORDER BY REG_EMPCVE, REG_FECHA"));
        for (; !rs.eof(); rs.moveNext())
            r << QStringLiteral("%1 %2 %3d tipo%4 ctl%5 %6 fin %7")
                     .arg(rs.text(QStringLiteral("REG_EMPCVE")), rs.toDate(QStringLiteral("REG_FECHAAPLI")).toString(Qt::ISODate))
                     .arg(rs.toDouble(QStringLiteral("REG_DIAS")))
                     .arg(rs.toLong(QStringLiteral("REG_TIPOINC")))
                     .arg(rs.toLong(QStringLiteral("REG_CONTROL")))
                     .arg(rs.text(QStringLiteral("REG_SERIE")), rs.toDate(QStringLiteral("REG_FECHAFIN")).toString(Qt::ISODate));
        return r;
    }
    ImportaYorp::Resultado importar(const QDate& ini = kIni, const QDate& fin = kFin)
    {
        // Takes the real path: connects through the stored AS_CONTROL, reads the range and imports
        // what was read. EXPECT is used because ASSERT cannot appear in a function that returns a
        // value.
        nConnection c;
        EXPECT_TRUE(ImportaYorp::Conectar(c));
        QList<ImportaYorp::Registro> regs;
        EXPECT_TRUE(ImportaYorp::leer(c, ini, fin, regs));
        return ImportaYorp::importar(regs, ini, fin, ImportaYorp::conceptos());
    }

    // Kept as a member because the connection test hands the same text to conectarXavu directly.
    QString asControl;
};

TEST(YorpConceptos, LookUpIgnoresCaseAndCodesMapToActions)
{
    const auto& t = ImportaYorp::conceptos();
    ASSERT_EQ(t.size(), 16);
    const struct {
        const char* conc;
        int clave;
    } busca[] = {{"vac", 34}, {"VAC", 34}, {"PS", 11}, {"Ret", 0}, {"INCRTY", 5}, {"incint", 13}, {"SUSP", 110}, {"nada", 0}, {"", 0}};
    // A code that is unknown or empty gives 0, and accion turns 0 into no action.
    for (const auto& b : busca) EXPECT_EQ(ImportaYorp::buscarIncidencia(t, QString::fromLatin1(b.conc)), b.clave) << b.conc;

    using A = ImportaYorp::Accion;
    // For permits the type is the key less 100, so 110 gives 10. Being in that range is not
    // enough, though: 111 has no action. Incapacities have a mapping of their own: 11 to 3, 13 to
    // 2 and 14 to 1.
    const struct {
        int clave;
        A accion;
        int tipo;
    } acciones[] = {{11, A::Incapacidad, 3}, {13, A::Incapacidad, 2}, {14, A::Incapacidad, 1}, {34, A::Vacacion, 0},
                    {107, A::Permiso, 7},     {110, A::Permiso, 10},    {112, A::Permiso, 12},    {115, A::Permiso, 15},
                    {111, A::Ninguna, 0},     {5, A::Ninguna, 0},       {0, A::Ninguna, 0},       {12, A::Ninguna, 0}};
    for (const auto& a : acciones) {
        // Starts at a value no case expects, so a type of 0 proves that accion wrote it.
        int tipo = -1;
        EXPECT_EQ(ImportaYorp::accion(a.clave, &tipo), a.accion) << a.clave;
        EXPECT_EQ(tipo, a.tipo) << a.clave;
    }
}

TEST_P(YorpTest, ReplacesTheImportedEmployeesAbsencesAroundTheRange)
{
    // Employee 5's own absences: a vacation inside the range, one in January, an incapacity and
    // a suspension inside the range, and an incidence of a kind YORP never writes.
    vacacion(5, QDate(2021, 3, 6), QDate(2021, 3, 7));
    vacacion(5, QDate(2021, 1, 11), QDate(2021, 1, 12));
    ASSERT_TRUE(ImportaYorp::InsertaIncap(5, 1, QDate(2021, 3, 9), QDate(2021, 3, 9), 2, QStringLiteral("OLD")));
    // Key 10 is what SUSP is stored as, so this one must go even though its day, 3 March, is not
    // among the imported ones. Key 20 below must stay.
    incidencia(5, QDate(2021, 3, 3), 10);
    incidencia(5, QDate(2021, 3, 10), 20);
    // Employee 6 has nothing in YORP: kept.
    vacacion(6, QDate(2021, 3, 5), QDate(2021, 3, 5));
    // Gives 12 March a day row before the import, unlike 13 and 14 March; the payment marks at the
    // end depend on that difference.
    dia(5, QDate(2021, 3, 12));
    // Drops whatever the preparation showed, so the box looked for below comes from the import.
    boxes().clear();

    // Starts before the range and reaches into it, so it is taken whole: four days of February and
    // five of March make 9.
    yorp(5, "vac", QDate(2021, 2, 25), QDate(2021, 3, 5));
    yorp(5, "SUSP", QDate(2021, 3, 8), QDate(2021, 3, 10), QStringLiteral("S-9"));
    yorp(5, "INCEG", QDate(2021, 3, 12), QDate(2021, 3, 14), QStringLiteral("ABC123"));
    yorp(5, "FEST", QDate(2021, 3, 1), QDate(2021, 3, 1));
    yorp(5, "INCRTY", QDate(2021, 3, 2), QDate(2021, 3, 2));
    yorp(7, "VAC", QDate(2021, 3, 2), QDate(2021, 3, 3));
    yorp(5, "TXT", QDate(2021, 4, 1), QDate(2021, 4, 2)); // outside the range

    const ImportaYorp::Resultado r = importar();
    ASSERT_TRUE(r.ok);
    // The vacation, the suspension and the incapacity. FEST is passed over without a warning,
    // while INCRTY and the row of employee 7 give one each.
    EXPECT_EQ(r.importados, 3);
    ASSERT_EQ(r.avisos.size(), 2) << r.avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r.avisos[0].contains(QStringLiteral("INCRTY")) && r.avisos[0].contains(QStringLiteral("sin equivalencia")));
    EXPECT_TRUE(r.avisos[1].startsWith(QStringLiteral("Empleado 7")) && r.avisos[1].contains(QStringLiteral("no existe")));

    // The vacation of 6 March is replaced, the one in January lies outside the range and stays,
    // and employee 6 is untouched.
    EXPECT_EQ(vacaciones(), (QStringList{"5 2021-01-11 2 2021-01-12", "5 2021-02-25 9 2021-03-05", "6 2021-03-05 1 2021-03-05"}));
    EXPECT_EQ(incapacidades(), QStringList{QStringLiteral("5 2021-03-12 3d tipo3 ctl1 ABC123 fin 2021-03-14")});
    // On 10 March the company's own incidence keeps number 1 and the suspension becomes number 2.
    // Two on one day is what brings up the box checked next.
    EXPECT_EQ(incidencias(), (QStringList{"5 2021-03-08 #1 k10 S-9", "5 2021-03-09 #1 k10 S-9", "5 2021-03-10 #1 k20 propia",
                                          "5 2021-03-10 #2 k10 S-9"}));
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("Existe más de 1 incidencia el día 10/03/2021 para el empleado 5")));

    // Day marks: the new vacation from before the range, the old one's days released.
    EXPECT_EQ(marca(5, QDate(2021, 2, 25), "Reg_PagVac"), 1);
    EXPECT_EQ(marca(5, QDate(2021, 2, 25), "Reg_esVac"), 1);
    EXPECT_EQ(marca(5, QDate(2021, 3, 5), "Reg_esVac"), 1);
    // 0 and not -1: the day row itself remains and only its marks are cleared.
    EXPECT_EQ(marca(5, QDate(2021, 3, 6), "Reg_esVac"), 0);
    EXPECT_EQ(marca(5, QDate(2021, 3, 6), "Reg_PagVac"), 0);
    EXPECT_EQ(marca(5, QDate(2021, 1, 11), "Reg_esVac"), 1);
    EXPECT_EQ(marca(6, QDate(2021, 3, 5), "Reg_esVac"), 1);
    // The suspension's days, and the old one's released.
    EXPECT_EQ(marca(5, QDate(2021, 3, 3), "Reg_esPEsp"), 0);
    EXPECT_EQ(marca(5, QDate(2021, 3, 8), "Reg_esPEsp"), 1);
    // The old incapacity released; the new one paid from its first day only where the row existed.
    EXPECT_EQ(marca(5, QDate(2021, 3, 9), "Reg_esInc"), 0);
    EXPECT_EQ(marca(5, QDate(2021, 3, 12), "Reg_esInc"), 1);
    EXPECT_EQ(marca(5, QDate(2021, 3, 12), "Reg_PagarIncapacidad"), 1);
    EXPECT_EQ(marca(5, QDate(2021, 3, 13), "Reg_esInc"), 1);
    EXPECT_EQ(marca(5, QDate(2021, 3, 14), "Reg_PagarIncapacidad"), 0);
}

TEST_P(YorpTest, ImportingTwiceKeepsOneCopy)
{
    yorp(5, "VAC", QDate(2021, 3, 1), QDate(2021, 3, 2));
    // Begins two days before the range. The second import must remove those February days too, or
    // they would appear twice, the copies as #2.
    yorp(5, "SUSP", QDate(2021, 2, 27), QDate(2021, 3, 1));
    ASSERT_TRUE(importar().ok);
    // The boxes are emptied between the two runs so that the last check covers the second alone,
    // where a leftover incidence would raise the box about more than one on a day.
    boxes().clear();
    ASSERT_TRUE(importar().ok);
    EXPECT_EQ(vacaciones(), QStringList{QStringLiteral("5 2021-03-01 2 2021-03-02")});
    EXPECT_EQ(incidencias(), (QStringList{"5 2021-02-27 #1 k10 R1", "5 2021-02-28 #1 k10 R1", "5 2021-03-01 #1 k10 R1"}));
    EXPECT_TRUE(boxes().prompts().isEmpty());
}

TEST_P(YorpTest, NoRecordsLeavesTheCompanyAbsencesAlone)
{
    vacacion(5, QDate(2021, 3, 6), QDate(2021, 3, 7));
    incidencia(5, QDate(2021, 3, 3), 10);
    // With nothing read no employee counts as imported, so there is nobody whose absences would be
    // replaced. The result is still a success.
    const ImportaYorp::Resultado r = importar();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.importados, 0);
    EXPECT_EQ(vacaciones().size(), 1);
    EXPECT_EQ(incidencias().size(), 1);
}

TEST_P(YorpTest, FailedWriteRollsEverythingBack)
{
    vacacion(5, QDate(2021, 3, 6), QDate(2021, 3, 7));
    // The database refuses every new incidence.
    if (GetParam() == Engine::Sqlite) {
        empresa(QStringLiteral("CREATE TRIGGER INC_NO BEFORE INSERT ON [REGISTRO INCIDENCIAS] BEGIN SELECT RAISE(FAIL, 'no'); END"));
    } else {
        empresa(QStringLiteral("CREATE FUNCTION inc_no() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'no'; END $$ LANGUAGE plpgsql"));
        empresa(QStringLiteral("CREATE TRIGGER inc_no BEFORE INSERT ON [REGISTRO INCIDENCIAS] FOR EACH ROW EXECUTE FUNCTION inc_no()"));
    }
    // The vacation can be written and the suspension is refused, so the import fails with part of
    // its work possible. Both the old vacation and its marks must be there afterwards.
    yorp(5, "VAC", QDate(2021, 3, 1), QDate(2021, 3, 2));
    yorp(5, "SUSP", QDate(2021, 3, 8), QDate(2021, 3, 8));
    const ImportaYorp::Resultado r = importar();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(vacaciones(), QStringList{QStringLiteral("5 2021-03-06 2 2021-03-07")});
    EXPECT_EQ(marca(5, QDate(2021, 3, 6), "Reg_esVac"), 1);
    // No row at all for 1 March: a day row made for the new vacation must be undone with it.
    EXPECT_EQ(marca(5, QDate(2021, 3, 1), "Reg_esVac"), -1);
    EXPECT_EQ(cnn().transactionDepth(), 0);
}

TEST_P(YorpTest, ConnectionFromTheStoredSetting)
{
    nConnection c;
    int tipo = -1;
    EXPECT_TRUE(ImportaYorp::conectarXavu(asControl, c, tipo));
    // The type tells the engines apart: 1 for a SQLite file, 0 for the server.
    EXPECT_EQ(tipo, GetParam() == Engine::Sqlite ? 1 : 0);
    // A file that is not there: the two messages, nothing else.
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("AS_CONTROL"), QStringLiteral("S|A|") + m_dir.filePath(QStringLiteral("no.db"))));
    boxes().clear();
    UT_IMPORTAYORP w;
    EXPECT_FALSE(w.nButton1_Click());
    ASSERT_GE(boxes().prompts().size(), 2);
    // The last two boxes are compared, since the connection may have shown others before them.
    EXPECT_EQ(boxes().prompts().at(boxes().prompts().size() - 2), QStringLiteral("No se pudo conectar a YORP, no se puede continuar"));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("No conectado"));
    // SQLite by default creates a file it is told to open, so this makes sure that a wrong path
    // leaves no empty database behind.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("no.db"))));
}

TEST(YorpConceptos, TheWindowOpensOnTodaysFortnight)
{
    // The 15th still belongs to the first half and the 16th opens the second. That one ends on the
    // month's last day: 31, 29 in the leap year 2028, or 28 in 2027.
    const struct {
        QDate hoy, desde, hasta;
    } casos[] = {{QDate(2026, 3, 1), QDate(2026, 3, 1), QDate(2026, 3, 15)},
                 {QDate(2026, 3, 15), QDate(2026, 3, 1), QDate(2026, 3, 15)},
                 {QDate(2026, 3, 16), QDate(2026, 3, 16), QDate(2026, 3, 31)},
                 {QDate(2028, 2, 20), QDate(2028, 2, 16), QDate(2028, 2, 29)},
                 {QDate(2027, 2, 28), QDate(2027, 2, 16), QDate(2027, 2, 28)},
                 {QDate(2026, 12, 31), QDate(2026, 12, 16), QDate(2026, 12, 31)}};
    for (const auto& c : casos) {
        const QPair<QDate, QDate> r = ImportaYorp::quincenaDe(c.hoy);
        EXPECT_EQ(r.first, c.desde) << c.hoy.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(r.second, c.hasta) << c.hoy.toString(Qt::ISODate).toStdString();
    }
}

TEST_P(YorpTest, WindowImportsItsRangeWithItsTable)
{
    UT_IMPORTAYORP w;
    const QPair<QDate, QDate> hoy = ImportaYorp::quincenaDe(QDate::currentDate());
    EXPECT_EQ(nConnection::toDateTime(w.nText1[0]->Text()).date(), hoy.first);
    EXPECT_EQ(nConnection::toDateTime(w.nText1[1]->Text()).date(), hoy.second);
    // Every text of the table shows whole in its column.
    const QFontMetrics fm(w.nGrid1->font());
    // Grid rows count from 1, so the loop includes Rows(). The 4 added to the text width leaves a
    // small margin.
    for (long r = 1; r <= w.nGrid1->Rows(); ++r)
        for (int c = UT_IMPORTAYORP::ColConc; c <= UT_IMPORTAYORP::ColDescripcion; ++c)
            EXPECT_LE(fm.horizontalAdvance(w.nGrid1->TextMatrix(r, c).toString()) + 4, w.nGrid1->ColWidth(c)) << r << "," << c;
    // Replaces today's fortnight, which the window opened with, by the range that the source rows
    // below fall in.
    w.nText1[0]->setText(QDate(2021, 3, 1));
    w.nText1[1]->setText(QDate(2021, 3, 15));
    EXPECT_EQ(w.nGrid1->Rows(), 16);
    EXPECT_EQ(w.nGrid1->TextMatrix(16, UT_IMPORTAYORP::ColConc).toString(), QStringLiteral("VAC"));
    EXPECT_EQ(w.nGrid1->TextMatrix(16, UT_IMPORTAYORP::ColClave).toLongLong(), 34);
    EXPECT_EQ(w.tabla().size(), 16);
    // Runs past the end of the range and is still stored whole, with its 7 days up to 20 March.
    yorp(6, "VAC", QDate(2021, 3, 14), QDate(2021, 3, 20));
    yorp(6, "ZZZ", QDate(2021, 3, 2), QDate(2021, 3, 2));
    boxes().clear();
    EXPECT_TRUE(w.nButton1_Click());
    EXPECT_EQ(vacaciones(), QStringList{QStringLiteral("6 2021-03-14 7 2021-03-20")});
    // One box must report both the end of the run and the rows left out, here ZZZ, which has no
    // equivalent in the table.
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_TRUE(boxes().prompts().first().startsWith(QStringLiteral("Terminado\n\nRegistros no importados:\nEmpleado 6, ZZZ")));
}

KV_DB_TEST_SUITE(YorpTest);

} // namespace syncYorp
