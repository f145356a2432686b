// The edition-1 employee window offscreen on both engines: reading and saving an employee, the
// hour balances by kind, the overtime days rounded, and the schedule and supervisor import from
// real workbooks (checked first, written all or nothing).
#include "SeleccionFixture.h"
#include "common/LectoresExternos.h"
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nGrid.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "core/RegistroCore.h"
#include "core/RutinasAsistencia.h"
#include "core/XlsxWriter.h"
#include "core/mEngine.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "engine/cParametrosMotor.h"
#include "personnel/RegistroPersonnel.h"
#include "personnel/VA_EMPLEADOS_CAMBIOHORARIO_TORVEX.h"

#include <QTemporaryDir>
#include <memory>

namespace {

using Torvex = VA_EMPLEADOS_CAMBIOHORARIO_TORVEX;
using kv::personnel::ImportaHorarios;

// A sheet as rows of cells; an empty text leaves the cell empty.
using HojaTorvex = QList<QStringList>;

// Fixture shared by the window tests. SetUp prepares the settings, three employees and the two
// import lists, and each test then calls abrir, because the window takes its data from the
// database and the registers as it opens. Workbooks come from libro. Results are read back from
// the tables with escalar and from the window's own change list with bitacora.
class VentanaTorvex : public kvtest::PersonalTest {
protected:
    void SetUp() override
    {
        PersonalTest::SetUp();
        // A skip or fatal failure raised inside the base SetUp only returns from that function, so
        // it has to be asked for here. Without this return the inserts below would run without a
        // prepared database.
        if (IsSkipped() || HasFatalFailure()) return;
        ConfigEmpresa().TURNO_POR = QStringLiteral("E");
        ConfigEmpresa().IGEANO = 2024;
        ConfigEmpresa().HORASPERMISO = 1;
        // swEmpresa is a static that outlives the test, so its value is kept before it is
        // overwritten and TearDown puts it back. The edition must be set before abrir, because it
        // decides which class the program VA_EMPLEADOS creates.
        m_edicion = Insta::swEmpresa;
        Insta::swEmpresa = Insta::kEdicionTorvex;
        // Employees 10 and 13 are in department 1 and 11 is in department 2, which is what the
        // refusal for user 3 relies on. All start with NDESCVARIABLE at 0, so a 1 found later was
        // put there by an import.
        for (const auto& [n, nombre, dep, nomina] : QList<std::tuple<long, const char*, int, int>>{
                 {10, "PEREZ/LOPEZ/JUAN", 1, 1}, {11, "GARCIA/RUIZ/ANA", 2, 1}, {13, "MORA/LUNA/EVA", 1, 1}})
            ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NCCTO, NDEP, NNOMI, "
                                                   "NDIASDESC, NDESCVARIABLE, NCL, NAFIL) VALUES (?, ?, 1, 1, ?, ?, 'NNNNNSS', 0, 1, "
                                                   "'12345678901')"),
                                    {qlonglong(n), QString::fromUtf8(nombre), dep, nomina}),
                      1);
        // Entries are separated by a bar and their fields by commas. M1 is turn 1 with no rest
        // days of its own, while N2 is turn 2 and brings the mask NNNNNSS. The supervisor list
        // below holds the user number, a text and the mail address the import looks for.
        RutinasAsistencia::RegisterPutMEMO(QStringLiteral("IMPTLIST"), QStringLiteral("M1,1|N2,2,NNNNNSS"));
        RutinasAsistencia::RegisterPutMEMO(QStringLiteral("SUPLIST"), QStringLiteral("3,X,super@planta.mx|5,Y,captura@planta.mx"));
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override
    {
        // The window goes first, while the edition, the settings and the connection it was opened
        // with are still in place.
        w.reset();
        Insta::swEmpresa = m_edicion;
        // Drops the engine parameters that the overtime test sets with fijar, so they don't reach
        // the next test.
        cParametrosMotor::olvidar();
        ConfigEmpresa().TURNO_POR.clear();
        ConfigEmpresa().HORASPERMISO = 0;
        PersonalTest::TearDown();
    }
    // Opens the window on one employee the way the program does: the number is left in the
    // register CATEMP and the class is found through the program table. It can be called several
    // times in a test; the former window is destroyed first, and the new one reads registers and
    // tables afresh.
    void abrir(long catemp)
    {
        RutinasAsistencia::RegisterPut(QStringLiteral("CATEMP"), QString::number(catemp));
        w.reset();
        const mEngine::Programa* p = mEngine::Buscar(QStringLiteral("VA_EMPLEADOS"));
        ASSERT_NE(p, nullptr);
        // The cast also checks the edition: if the program table created another window class, the
        // result is null and the assertion below reports it.
        w.reset(qobject_cast<Torvex*>(p->crear()));
        ASSERT_NE(w, nullptr);
        w->resize(1200, 800);
        w->show();
    }
    // Writes one workbook with a sheet per element and returns its path. The counter gives each
    // book its own name, so a later book in the same test never overwrites an earlier one. The
    // checks are EXPECT because gtest's ASSERT can't be used in a function that returns a value.
    QString libro(const QList<HojaTorvex>& hojas)
    {
        const QString ruta = m_dir.filePath(QStringLiteral("libro%1.xlsx").arg(++m_libros));
        XlsxWriter x(ruta);
        for (const HojaTorvex& h : hojas) {
            EXPECT_TRUE(x.addSheet());
            // Lists count from 0 and sheet cells from 1. Empty texts are not written at all, so
            // the importer meets a missing cell, and an empty list still takes up its row number.
            for (int r = 0; r < h.size(); ++r)
                for (int c = 0; c < h[r].size(); ++c)
                    if (!h[r][c].isEmpty()) x.setCell(r + 1, c + 1, h[r][c]);
        }
        EXPECT_TRUE(x.save()) << x.error().toStdString();
        return ruta;
    }
    // Comparing as text keeps the tests apart from the numeric type each database driver returns
    // for a count or a code.
    QString escalar(const QString& sql, const QVariantList& p = {}) { return cnn().scalar(sql, p).toString(); }
    // Turns the change list into one text per row: employee, name, date, kind of change, value
    // before, value after and user. Rows with an empty first column are passed over, so an
    // untouched grid gives an empty list.
    QStringList bitacora() const
    {
        QStringList l;
        nGrid* g = w->gridBitacora();
        for (long r = 1; r <= g->Rows(); ++r) {
            if (g->TextMatrix(r, 1).toString().isEmpty()) continue;
            QStringList fila;
            // Column 3 holds a date; a fixed format keeps the expected texts independent of the
            // machine's regional settings.
            for (int c = 1; c <= 7; ++c)
                fila << (c == 3 ? g->TextMatrix(r, c).toDate().toString(QStringLiteral("dd/MM/yyyy")) : g->TextMatrix(r, c).toString());
            l << fila.join(QLatin1Char('|'));
        }
        return l;
    }
    // Counts the programmed weeks of all employees. It shows rows added, not rows rewritten, so
    // tests that rewrite a week also read its contents.
    QString programacion() { return escalar(kProg); }

    const QString kProg = QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS DESCANSOS]");
    std::unique_ptr<Torvex> w;
    QTemporaryDir m_dir;
    int m_libros = 0;
    int m_edicion = 0;
};

// Column order matters to the tests that name cells: the employee is in A, the date in C, the
// shift code in D and the rest days in E.
const QStringList kEncabezadoHorarios{QStringLiteral("EMPLEADO"), QStringLiteral("NOMBRE"), QStringLiteral("FECHA"),
                                      QStringLiteral("HORARIO"), QStringLiteral("DESCANSO")};

// Opens the window as two different users and expects the same class and tabs for both. The null
// results stand for controls this edition's window doesn't have, so code shared with the base
// window must allow for a null there.
TEST_P(VentanaTorvex, LaEdicionUnoAbreEstaVentanaParaCualquierUsuario)
{
    for (long usuario : {1L, 3L}) {
        ASSERT_TRUE(Usuario().USUARIO_OPEN(usuario));
        abrir(10);
        EXPECT_EQ(w->objectName(), QStringLiteral("VA_EMPLEADOS_CAMBIOHORARIO_TORVEX")) << usuario;
        EXPECT_EQ(w->tabsPrincipal()->Caption(2), QStringLiteral("Importar horarios y supervisores"));
        EXPECT_TRUE(w->campo(VA_EMPLEADOS::txtPermiso)->isVisible());
        EXPECT_FALSE(w->tabs(1)->isVisible());
        EXPECT_EQ(w->antiguedad(), nullptr);
        EXPECT_EQ(w->botonProg(VA_EMPLEADOS::btnImprimir), nullptr);
    }
}

// Covers the balances shown on screen and then a save. The stored SaldoHoras of 7.5 and the year's
// 12 differ on purpose: if saving wrote back the figure on screen, the 7.5 checked at the end
// would be lost.
TEST_P(VentanaTorvex, GrabaLoEditadoYDejaSaldosYHuellasComoEstan)
{
    // the stored balance differs from the year's balance the window shows
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET SaldoHoras = 7.5, BorraHuellas = 2 WHERE NTRAB = 10"));
    // One row for each kind of balance in 2024, the year SetUp configures, and a 99 in 2023 that
    // must not be the one shown.
    cnn().execute(QStringLiteral("INSERT INTO [SALDOS ANUALES] (IPYEAR, ATRAB, TIPO, UNI, SALDO) VALUES (2024, 10, 1, 0, 12), "
                                 "(2024, 10, 2, 0, 3.25), (2023, 10, 1, 0, 99)"));
    // For kind 1, 16 hours are credited and 4 are taken, so the running balance on the second row
    // is 16 - 4 = 12, equal to the year's balance. Kind 2 has a single movement of 3.25.
    for (const auto& [fecha, consecutivo, tipo, mov, horas] : QList<std::tuple<QDate, int, int, int, double>>{
             {QDate(2024, 1, 1), 1, 1, 1, 16}, {QDate(2024, 2, 1), 1, 1, 2, 4}, {QDate(2024, 3, 1), 1, 2, 3, 3.25}})
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [Movimientos de Horas Consumidas] (EMPLEADO, FECHA, CONSECUTIVO, "
                                               "TipoSaldo, TipoMovimiento, HorasAplicadas) VALUES (10, ?, ?, ?, ?, ?)"),
                                {fecha, consecutivo, tipo, mov, horas}),
                  1);
    abrir(10);
    EXPECT_DOUBLE_EQ(w->saldoHoras()->Text().toDouble(), 12.0);
    EXPECT_EQ(w->gridSaldos()->Rows(), 2);
    EXPECT_DOUBLE_EQ(w->gridSaldos()->TextMatrix(2, 4).toDouble(), 12.0) << "running balance after the permit";
    // the other kind, and it stays picked on the next record
    w->tipoSaldo()->setListIndex(2);
    w->nText4_Click();
    EXPECT_DOUBLE_EQ(w->saldoHoras()->Text().toDouble(), 3.25);
    EXPECT_EQ(w->gridSaldos()->Rows(), 1);
    // The next employee has no balances or movements, so 0 and an empty grid show that the figures
    // of employee 10 were not left behind, while the chosen kind stays. The bar then goes back to
    // 10, whose row the save is checked on.
    w->barra()->MoveNext();
    EXPECT_EQ(w->tipoSaldo()->ListIndex(), 2);
    EXPECT_DOUBLE_EQ(w->saldoHoras()->Text().toDouble(), 0.0);
    EXPECT_EQ(w->gridSaldos()->Rows(), 0);
    w->barra()->MovePrevious();

    // a supervisor changed and saved
    nText* sup = w->campo(VA_EMPLEADOS::txtSup1);
    sup->setText(3);
    // The field and the bar each carry their own modified mark, and the test sets both before
    // asking the bar to save.
    sup->setModificado(true);
    w->barra()->setModificado(true);
    ASSERT_TRUE(w->barra()->doSave());
    EXPECT_EQ(escalar(QStringLiteral("SELECT NSUP1 FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 10")), QStringLiteral("3"));
    // Columns the user didn't edit must come through the save unchanged: the stored balance, the
    // BorraHuellas value and the eleven digits of NAFIL.
    EXPECT_DOUBLE_EQ(cnn().scalar(QStringLiteral("SELECT SaldoHoras FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 10")).toDouble(), 7.5);
    EXPECT_EQ(escalar(QStringLiteral("SELECT BorraHuellas FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 10")), QStringLiteral("2"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT NAFIL FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 10")), QStringLiteral("12345678901"));
}

TEST_P(VentanaTorvex, LasTablasDelImportadorSeLeenAlAbrir)
{
    abrir(10);
    nGrid* h = w->gridHorarios();
    // The grid has ten rows although IMPTLIST holds two entries, so code that walks it must expect
    // blank rows after the data.
    EXPECT_EQ(h->Rows(), 10);
    EXPECT_EQ(h->TextMatrix(2, 1).toString(), QStringLiteral("N2"));
    EXPECT_EQ(h->TextMatrix(2, 2).toInt(), 2);
    EXPECT_EQ(h->TextMatrix(2, 4).toString(), QStringLiteral("NNNNNSS"));
    // M1 has no third field in the list, so its rest days stay empty instead of taking a default
    // mask.
    EXPECT_TRUE(h->TextMatrix(1, 4).toString().isEmpty());
    nGrid* s = w->gridSupervisores();
    EXPECT_EQ(s->TextMatrix(1, 1).toInt(), 3);
    EXPECT_EQ(s->TextMatrix(1, 2).toString(), QStringLiteral("SUPER")) << "the name comes from the users";
    EXPECT_EQ(s->TextMatrix(2, 3).toString(), QStringLiteral("captura@planta.mx"));
}

TEST_P(VentanaTorvex, ImportaHorariosYDescansosPorSemana)
{
    // Rows that must work and rows that must be passed over, in one book. The single empty row
    // doesn't end the data, but the run of five does: employee 99 and code ZZ after it don't
    // exist, and reading that row would turn the import into a refusal.
    const QString ruta = libro({{
        {QStringLiteral("Programación de la planta")}, // above the header: not read
        kEncabezadoHorarios,
        {QStringLiteral("10"), QStringLiteral("PEREZ"), QStringLiteral("08/01/2024"), QStringLiteral("m1"), QStringLiteral("LUN, MIE")},
        {QStringLiteral("13"), QString(), QStringLiteral("15/01/2024"), QStringLiteral("N2"), QString()},
        {},
        {QStringLiteral("10"), QString(), QStringLiteral("22/01/2024"), QString(), QStringLiteral("dom")},
        {QStringLiteral("EMPLEADO"), QString(), QString(), QStringLiteral("HORARIO")}, // a second header row
        {QStringLiteral("11"), QString(), QStringLiteral("22/01/2024"), QString(), QString()}, // nothing to program
        {}, {}, {}, {}, {},
        {QStringLiteral("99"), QString(), QStringLiteral("22/01/2024"), QStringLiteral("ZZ")}, // past five blank rows
    }});
    // a week already programmed is rewritten in place
    cnn().execute(QStringLiteral("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve, Mov_FIni, Mov_Dia, Mov_Turnos, Mov_Docto) VALUES "
                                 "(10, ?, 'NNNNNNS', '2', 'OFICIO')"),
                 {QDate(2024, 1, 1)});
    // This week is also in the book, so it must be updated and not doubled. The row for 1 January
    // above is not in the book; it supplies the "before" values, N2 and NNNNNNS, logged for the
    // change of 8 January.
    cnn().execute(QStringLiteral("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve, Mov_FIni, Mov_Dia, Mov_Docto) VALUES "
                                 "(10, ?, 'SSNNNNN', 'OFICIO')"),
                 {QDate(2024, 1, 22)});
    abrir(10);
    boxes().clear();
    w->archivo()->setText(ruta);
    // Goes through the button and the file box, as the user does; the other import tests call
    // ImportarHorarios with the path.
    w->nButton3_Click();
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Proceso terminado")});
    const QString semana = QStringLiteral("SELECT Mov_Dia || '/' || Mov_Turnos || '/' || Mov_Docto FROM [MOVIMIENTOS DESCANSOS] "
                                          "WHERE Mov_EmpCve = ? AND Mov_FIni = ?");
    // The mask has one letter per day from Monday, S for rest, so "LUN, MIE" gives SNSNNNN. The
    // code was typed as "m1" and still finds turn 1.
    EXPECT_EQ(escalar(semana, {10, QDate(2024, 1, 8)}), QStringLiteral("SNSNNNN/1/"));
    EXPECT_EQ(escalar(semana, {13, QDate(2024, 1, 15)}), QStringLiteral("NNNNNSS/2/")) << "the code's own rest days";
    // "dom" without a shift code gives the mask NNNNNNS and turn 0, and the former OFICIO is
    // cleared from the rewritten row.
    EXPECT_EQ(escalar(semana, {10, QDate(2024, 1, 22)}), QStringLiteral("NNNNNNS/0/"));
    // Two weeks existed and two were added, 8 and 15 January. The week of 22 January was
    // rewritten, and employee 11 got no row because neither a shift nor rest days were given.
    EXPECT_EQ(programacion(), QStringLiteral("4"));
    // a shift makes the engine take the employee's programming
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NTURNOEMPLEADO = 1 AND NDESCVARIABLE = 1")),
              QStringLiteral("2"));
    const QString u = Usuario().USER_NAME();
    // One entry for each value that was given: the last row has no shift change because its
    // HORARIO cell was empty. The value before is blank for 13, who had no earlier week, and for
    // 22 January it is the mask that same week held, not the one just imported for the 8th.
    EXPECT_EQ(bitacora(), (QStringList{
                              QStringLiteral("10|PEREZ/LOPEZ/JUAN|08/01/2024|Cambio de Horario|N2|M1|") + u,
                              QStringLiteral("10|PEREZ/LOPEZ/JUAN|08/01/2024|Cambio de día de desc|NNNNNNS|SNSNNNN|") + u,
                              QStringLiteral("13|MORA/LUNA/EVA|15/01/2024|Cambio de Horario||N2|") + u,
                              QStringLiteral("13|MORA/LUNA/EVA|15/01/2024|Cambio de día de desc||NNNNNSS|") + u,
                              QStringLiteral("10|PEREZ/LOPEZ/JUAN|22/01/2024|Cambio de día de desc|SSNNNNN|NNNNNNS|") + u,
                          }));
}

// A SUPERVISOR column, with no date or shift columns, makes the sheet an assignment of
// supervisors. The mail is compared without its outer blanks and without regard to case, and an
// address that isn't in the list leaves the employee's supervisor as it was.
TEST_P(VentanaTorvex, ImportaElPrimerSupervisorPorSuCorreo)
{
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NSUP1 = 5, NSUP2 = 5 WHERE NTRAB IN (10, 11)"));
    const QString ruta = libro({{
        {QStringLiteral("EMPLEADO"), QStringLiteral("NOMBRE"), QString(), QStringLiteral("SUPERVISOR")},
        {QStringLiteral("10"), QString(), QString(), QStringLiteral(" Super@Planta.MX ")},
        {QStringLiteral("11"), QString(), QString(), QStringLiteral("nadie@planta.mx")},
    }});
    abrir(10);
    boxes().clear();
    w->ImportarHorarios(ruta);
    // Reads both supervisors in one number: 3 * 10 + 5 = 35 means that the first became user 3 and
    // the second is still 5.
    EXPECT_EQ(escalar(QStringLiteral("SELECT NSUP1 * 10 + NSUP2 FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 10")), QStringLiteral("35"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT NSUP1 FROM [CATALOGO EMPLEADOS] WHERE NTRAB = 11")), QStringLiteral("5"));
    EXPECT_EQ(programacion(), QStringLiteral("0"));
    // The sheet has no date, so the entry carries today's. The values before and after are the
    // names of users 5 and 3, not their numbers or addresses.
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("10|PEREZ/LOPEZ/JUAN|") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) +
                                      QStringLiteral("|Asignar supervisor|CAPTURA|SUPER|") + Usuario().USER_NAME()});
}

TEST_P(VentanaTorvex, UnaFilaMalaNoDejaEscribirNada)
{
    // One refused row, the message expected for it and the user who imports it; cases that don't
    // name a user run as user 1.
    struct Caso {
        QStringList fila;
        const char* mensaje;
        long usuario = 1;
    };
    const QList<Caso> casos{
        {{QStringLiteral("13"), QString(), QStringLiteral("15/01/2024"), QStringLiteral("X9")},
         "La importación no puede continuar, el horario X9 no está registrado, favor de verificar.\nFila: 3"},
        {{QStringLiteral("13"), QString(), QStringLiteral("15/01/2024"), QString(), QStringLiteral("LUN, FERIADO")},
         "La importación no puede continuar, el descanso LUN, FERIADO no es válido, favor de verificar.\nFila: 3"},
        {{QStringLiteral("99"), QString(), QStringLiteral("15/01/2024"), QStringLiteral("M1")},
         "La importación no puede continuar, el trabajador 99 no existe, favor de verificar.\nFila: 3"},
        {{QStringLiteral("ABC"), QString(), QStringLiteral("15/01/2024"), QStringLiteral("M1")},
         "La importación no puede continuar, el trabajador ABC no existe, favor de verificar.\nFila: 3"},
        // a date cell holding 0 reads "0"; a day before 1900 is no date either
        {{QStringLiteral("13"), QString(), QStringLiteral("0"), QStringLiteral("M1")},
         "La importación no puede continuar, la fecha 0 no es válida, favor de verificar.\nFila: 3"},
        {{QStringLiteral("13"), QString(), QStringLiteral("31/12/1899"), QStringLiteral("M1")},
         "La importación no puede continuar, la fecha 31/12/1899 no es válida, favor de verificar.\nFila: 3"},
        // user 3 reaches cost centre 01 01 only: 11 is of 01 02
        {{QStringLiteral("11"), QString(), QStringLiteral("15/01/2024"), QStringLiteral("M1")},
         "La importación no puede continuar, no tiene permisos para modificar datos del trabajador 11, favor de verificar.\nFila: 3",
         3},
    };
    // The window stays open for all the cases while the logged user changes under it.
    abrir(10);
    for (const Caso& c : casos) {
        ASSERT_TRUE(Usuario().USUARIO_OPEN(c.usuario));
        // a row below: the bad one is among the rows (a word under them would end them)
        const QString ruta = libro({{kEncabezadoHorarios,
                                     {QStringLiteral("10"), QString(), QStringLiteral("08/01/2024"), QStringLiteral("M1"), QString()},
                                     c.fila,
                                     {QStringLiteral("10"), QString(), QStringLiteral("15/01/2024"), QStringLiteral("M1"), QString()}}});
        boxes().clear();
        w->ImportarHorarios(ruta);
        EXPECT_EQ(boxes().prompts(), QStringList{QString::fromUtf8(c.mensaje)});
        // The rows above and below the bad one are valid, so a count of 0 shows that nothing is
        // written until the whole book has been checked.
        EXPECT_EQ(programacion(), QStringLiteral("0")) << c.mensaje;
        EXPECT_TRUE(bitacora().isEmpty());
    }
    // without right 2, and without a file
    ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
    // Rights are letters by position, so the N in second place takes away right 2. The row itself
    // is valid; the refusal comes from the user alone.
    Usuario().PERMISOS = QStringLiteral("SN");
    boxes().clear();
    w->ImportarHorarios(libro({{kEncabezadoHorarios, {QStringLiteral("10"), QString(), QStringLiteral("08/01/2024"), QStringLiteral("M1")}}}));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No tiene permisos para modificar datos de este empleado.")});
    Usuario().PERMISOS.clear();
    boxes().clear();
    // A path made of blanks counts as no file chosen.
    w->ImportarHorarios(QStringLiteral("  "));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("No ha seleccionado el archivo a importar")});
    EXPECT_EQ(programacion(), QStringLiteral("0"));
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NTURNOEMPLEADO = 1")), QStringLiteral("0"));
}

// A word under the rows ("Total", a signature) with only words and empty rows below it ends the
// sheet's data; every refused row is told in one message, the first five and how many more.
TEST_P(VentanaTorvex, UnaPalabraBajoLasFilasLasTerminaYLosRechazosSeDicenUnaVez)
{
    // Builds a row with the name column empty. The texts pass through fromUtf8 because some of
    // them carry accents.
    const auto fila = [](const char* emp, const char* fecha, const char* horario) {
        return QStringList{QString::fromUtf8(emp), QString(), QString::fromUtf8(fecha), QString::fromUtf8(horario)};
    };
    abrir(10);
    boxes().clear();
    // "Total" is in the employee column, where a word among the rows would be refused as an
    // unknown employee. Below it there is only an empty row and a signature, so it closes the data
    // and the two rows above are imported.
    w->ImportarHorarios(libro({{kEncabezadoHorarios, fila("10", "08/01/2024", "M1"), fila("13", "15/01/2024", "N2"), fila("Total", "", ""),
                                {}, fila("Elaboró: Juan", "", "")}}));
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Proceso terminado")});
    EXPECT_EQ(programacion(), QStringLiteral("2"));

    HojaTorvex malo{kEncabezadoHorarios};
    // Seven unknown codes, X1 to X7, in sheet rows 2 to 8. The pointer from constData belongs to a
    // temporary that lives until the end of this statement, long enough because fila copies the
    // text into a QString.
    for (int i = 1; i <= 7; ++i) malo << fila("10", "22/01/2024", QStringLiteral("X%1").arg(i).toUtf8().constData());
    malo << fila("Total", "", "");
    boxes().clear();
    w->ImportarHorarios(libro({malo}));
    QStringList lineas;
    // The header takes row 1, so code Xi is on row i + 1. Five of the seven are listed and the
    // other two are only counted.
    for (int i = 1; i <= 5; ++i)
        lineas << QStringLiteral("La importación no puede continuar, el horario X%1 no está registrado, favor de verificar.\nFila: %2").arg(i).arg(i + 1);
    // Joining the boxes with a bar would show up a second one, so this also checks that the
    // refusals come in a single message.
    EXPECT_EQ(boxes().prompts().join("|").toStdString(), (lineas.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n... y 2 más.")).toStdString());
    EXPECT_EQ(programacion(), QStringLiteral("2"));
}

// A logical value, an error or a number that is no day in the employee or the date column, or an
// employee that is no whole number, is named by its cell and nothing is written.
TEST_P(VentanaTorvex, UnaCeldaDeOtraClaseSeNombraYNoSeEscribeNada)
{
    // The value is a QVariant so that the writer stores a real logical, number or date cell; libro
    // can only write texts. The column counts from 1, as in the sheet.
    struct Caso { int columna; QVariant valor; const char* mensaje; };
    // Both 10.4 and "1 0" would become the existing employee 10 if the decimals were cut or the
    // blank dropped, and the week would go to the wrong person. The date 31/12/1899 is stored as
    // day number 0, which is why the message speaks of a number.
    const Caso casos[] = {
        {1, true, "La celda A3 de la hoja Hoja1 debe tener un número de empleado (entero, mayor que 0) y tiene el valor lógico VERDADERO"},
        {1, QStringLiteral("#N/A"), "La celda A3 de la hoja Hoja1 debe tener un número de empleado (entero, mayor que 0) y tiene el error #N/A"},
        {1, 10.4, "La celda A3 de la hoja Hoja1 debe tener un número de empleado (entero, mayor que 0) y tiene el número 10.4"}, // no employee 10
        {3, false, "La celda C3 de la hoja Hoja1 debe tener una fecha y tiene el valor lógico FALSO"},
        {3, QDate(1899, 12, 31), "La celda C3 de la hoja Hoja1 debe tener una fecha y tiene el número 0"},
        {1, QStringLiteral("1 0"), "La celda A3 de la hoja Hoja1 debe tener un número de empleado (entero, mayor que 0) y tiene el texto \"1 0\""}, // no employee 10
    };
    abrir(10);
    for (const Caso& c : casos) {
        // The block ends the writer's life before the importer opens the same file.
        const QString ruta = m_dir.filePath(QStringLiteral("clase%1.xlsx").arg(++m_libros));
        {
            XlsxWriter x(ruta);
            ASSERT_TRUE(x.addSheet());
            for (int k = 0; k < kEncabezadoHorarios.size(); ++k) x.setCell(1, k + 1, kEncabezadoHorarios[k]);
            const QVariantList buena{10, QString(), QStringLiteral("08/01/2024"), QStringLiteral("M1")};
            QVariantList mala{13, QString(), QStringLiteral("15/01/2024"), QStringLiteral("M1")};
            // Replaces one cell of a row that is otherwise valid, so the refusal can come only
            // from that value.
            mala[c.columna - 1] = c.valor;
            for (int k = 0; k < 4; ++k) {
                if (!buena[k].toString().isEmpty()) x.setCell(2, k + 1, buena[k]);
                // The name column is left out. The other cells are written without a check for
                // empty values, since each one has to reach the sheet.
                if (k != 1) x.setCell(3, k + 1, mala[k]);
            }
            ASSERT_TRUE(x.save()) << x.error().toStdString();
        }
        boxes().clear();
        w->ImportarHorarios(ruta);
        EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("La importación no puede continuar: ") + QString::fromUtf8(c.mensaje) +
                                                 QStringLiteral(": corríjala y vuelva a importar el libro.\nFila: 3")});
        EXPECT_EQ(programacion(), QStringLiteral("0")) << c.mensaje;
    }
}

// Formulas as openpyxl writes them, without results: a simple one is worked out; another is
// named and nothing is written, instead of its row reading as blank.
TEST_P(VentanaTorvex, UnaFormulaSinResultadoSeCalculaOSeNombra)
{
    const QString ruta = m_dir.filePath(QStringLiteral("formulas.xlsx"));
    // A2 holds a formula with no stored result. It has to be worked out as 5 * 2 = 10, an existing
    // employee, for the week of 8 January to be written.
    QList<kvtest::CeldaOpenpyxl> celdas{{"A1", "EMPLEADO", {}}, {"C1", "FECHA", {}}, {"D1", "HORARIO", {}}, {"E1", "DESCANSO", {}},
                                        {"A2", "=5*2", {}},     {"C2", "08/01/2024", {}}, {"D2", "M1", {}}};
    QString error;
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(ruta, {{"Semana", celdas}}, &error)) << error.toStdString();
    abrir(10);
    boxes().clear();
    w->ImportarHorarios(ruta);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("Proceso terminado")});
    EXPECT_EQ(programacion(), QStringLiteral("1"));

    const QString otra = m_dir.filePath(QStringLiteral("sin.xlsx"));
    // The second book repeats the first and adds row 3, whose employee is a formula the importer
    // doesn't work out. The message must give the cell and the sheet name, here Semana.
    celdas << kvtest::CeldaOpenpyxl{"A3", "=LOOKUP(1,A1:A2)", {}} << kvtest::CeldaOpenpyxl{"C3", "15/01/2024", {}};
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(otra, {{"Semana", celdas}}, &error)) << error.toStdString();
    boxes().clear();
    w->ImportarHorarios(otra);
    EXPECT_EQ(boxes().prompts(), QStringList{QStringLiteral("La importación no puede continuar: La celda A3 de la hoja Semana tiene una "
                                                            "fórmula sin resultado guardado, porque el programa que hizo el libro no calcula sus fórmulas: abra el libro en una hoja de cálculo y guárdelo desde ahí, que así guarda sus resultados.\nFila: 3")});
    // Still the one week from the first book. The valid row 2 repeats that week, so a second row
    // here would mean the week of 15 January had been written.
    EXPECT_EQ(programacion(), QStringLiteral("1"));
}

TEST_P(VentanaTorvex, UnEncabezadoVacioSinNadaDebajoTerminaLosEncabezados)
{
    // column 5 has no header: with nothing under it down to row 10 the search ends there and
    // "DESCANSO" is not a column of the sheet; with a note under it the search goes on
    const QStringList encabezado{QStringLiteral("EMPLEADO"), QString(), QStringLiteral("FECHA"), QStringLiteral("HORARIO"), QString(),
                                 QStringLiteral("DESCANSO")};
    struct Caso {
        QString nota;
        QStringList mensajes;
    };
    // FERIADO is not a day, so it shows whether its column was read. Without the note the column
    // is not found, the row has no shift or rest days and the import ends with nothing to do; with
    // the note the column is read and the row is refused.
    const QList<Caso> casos{
        {QString(), {QStringLiteral("Proceso terminado")}},
        {QStringLiteral("nota"),
         {QStringLiteral("La importación no puede continuar, el descanso FERIADO no es válido, favor de verificar.\nFila: 2")}}};
    abrir(10);
    for (const Caso& c : casos) {
        const QString ruta = libro({{encabezado,
                                     {QStringLiteral("10"), QString(), QStringLiteral("08/01/2024"), QString(), c.nota,
                                      QStringLiteral("FERIADO")}}});
        boxes().clear();
        w->ImportarHorarios(ruta);
        EXPECT_EQ(boxes().prompts(), c.mensajes) << c.nota.toStdString();
        EXPECT_EQ(programacion(), QStringLiteral("0"));
    }
}

// The failure comes from the database, after the book has passed every check, so only the
// transaction can undo what was already written for employee 10.
TEST_P(VentanaTorvex, UnaEscrituraFallidaDeshaceTodoElLibro)
{
    // the second employee's week is refused by the database after the first one was written
    if (db().engine() == kvtest::Engine::Sqlite) {
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE TRIGGER falla13 BEFORE INSERT ON [MOVIMIENTOS DESCANSOS] WHEN NEW.Mov_EmpCve = 13 "
                                               "BEGIN SELECT RAISE(ABORT, 'rechazado'); END")),
                  0);
    } else {
        // PostgreSQL triggers call a function, so it is created first. The table is named in lower
        // case and in quotes because its name has a space.
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE FUNCTION falla13() RETURNS trigger AS $$ BEGIN IF NEW.mov_empcve = 13 THEN "
                                               "RAISE EXCEPTION 'rechazado'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")),
                  0);
        ASSERT_GE(cnn().execute(QStringLiteral("CREATE TRIGGER falla13 BEFORE INSERT ON \"movimientos descansos\" FOR EACH ROW "
                                               "EXECUTE FUNCTION falla13()")),
                  0);
    }
    const QString ruta = libro({{kEncabezadoHorarios,
                                 {QStringLiteral("10"), QString(), QStringLiteral("08/01/2024"), QStringLiteral("M1")},
                                 {QStringLiteral("13"), QString(), QStringLiteral("08/01/2024"), QStringLiteral("N2")}}});
    abrir(10);
    boxes().clear();
    w->ImportarHorarios(ruta);
    // The text of the error is left open, since each engine words its own; what must not appear is
    // the message of success.
    EXPECT_FALSE(boxes().prompts().contains(QStringLiteral("Proceso terminado")));
    EXPECT_EQ(programacion(), QStringLiteral("0"));
    // The change to employee 10's own record belongs to the same transaction as the week, so it
    // has to be undone too, and the window's list must not show changes that were not kept.
    EXPECT_EQ(escalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO EMPLEADOS] WHERE NTURNOEMPLEADO = 1")), QStringLiteral("0"));
    EXPECT_TRUE(bitacora().isEmpty());
}

TEST_P(VentanaTorvex, TiempoExtraRedondeadoComoEnLaPrenomina)
{
    cParametrosMotor p;
    p.HEXT_CFG = QStringLiteral("S");
    // The engine parameters must be fixed before abrir, because the list of overtime days is
    // filled as the window opens.
    cParametrosMotor::fijar(p);
    QString cols = QStringLiteral("Clave,Nombre");
    QString vals = QStringLiteral("1,'T1'");
    // Gives shift 1 the same hours on all seven days, entry at 8:00 and exit at 17:00, so the
    // weekday of each date has no effect on the result.
    for (const char* d : {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"}) {
        cols += QLatin1Char(',') + QLatin1String(d);
        vals += QStringLiteral(",'800|1700|0|0'");
    }
    ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (") + cols + QStringLiteral(") VALUES (") + vals +
                            QLatin1Char(')')),
              1);
    // 1 h 45 min, 1 h 15 min and 6 min after the exit; a day of a shift not in the catalogue
    for (const auto& [dia, salida, turno] : QList<std::tuple<int, int, int>>{{8, 18451, 1}, {9, 18151, 1}, {10, 17061, 1}, {11, 18451, 7}})
        ASSERT_EQ(cnn().execute(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, "
                                               "REG_SALIDA2) VALUES (?, 10, ?, 8001, ?)"),
                                {QDate(2024, 1, dia), turno, salida}),
                  1);
    struct Caso {
        const char* modo;
        QStringList horas;
    };
    // With thresholds 45|15, mode 1 takes 1.75 up to 2.00 and 1.25 down to 1.00; mode 2 takes 1.25
    // to the half hour, 1.50. The 6 minutes round to 0 in both, and a day left at 0 drops out of
    // the list. Mode 0 shows the hours unrounded.
    const QList<Caso> casos{{"0", {"1.75", "1.25", "0.10"}}, {"1", {"2.00", "1.00"}}, {"2", {"2.00", "1.50"}}};
    RutinasAsistencia::RegisterPut(QStringLiteral("HEPRE_REDOA"), QStringLiteral("45|15"));
    for (const Caso& c : casos) {
        RutinasAsistencia::RegisterPut(QStringLiteral("HEPRE_REDO"), QString::fromLatin1(c.modo));
        abrir(10);
        QStringList horas;
        nGrid* g = w->gridExtras();
        // The grid can have blank rows after the data, so the reading stops at the first row
        // without a date.
        for (long r = 1; r <= g->Rows() && !g->TextMatrix(r, 1).toString().isEmpty(); ++r) horas << g->TextMatrix(r, 2).toString();
        EXPECT_EQ(horas, c.horas) << c.modo;
        EXPECT_EQ(g->TextMatrix(1, 1).toDate(), QDate(2024, 1, 8));
        EXPECT_TRUE(g->AllowEdit());
    }
    // the grouper without overtime: an empty list that cannot be edited
    cnn().execute(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NGRUPOS = 'NNS' WHERE NTRAB = 10"));
    // The S in third place of NGRUPOS puts the employee in grouper 3, the one this register names
    // as having no overtime.
    RutinasAsistencia::RegisterPut(QStringLiteral("GRUPOSINHEX"), QStringLiteral("3"));
    abrir(10);
    EXPECT_TRUE(w->gridExtras()->TextMatrix(1, 1).toString().isEmpty());
    EXPECT_FALSE(w->gridExtras()->AllowEdit());
}

// Runs the window tests above on the database engines. The plain tests below call static functions
// and need neither a database nor a window.
KV_DB_TEST_SUITE(VentanaTorvex);

TEST(VentanaTorvexRedondeo, HorasRedondeadasPorModo)
{
    const Torvex::Redondeo uno = Torvex::leeRedondeo(QStringLiteral("1"), QStringLiteral("45|15"));
    const Torvex::Redondeo dos = Torvex::leeRedondeo(QStringLiteral("2"), QStringLiteral("45|15"));
    EXPECT_DOUBLE_EQ(uno.a, 45);
    EXPECT_DOUBLE_EQ(uno.b, 15);
    EXPECT_DOUBLE_EQ(Torvex::leeRedondeo(QStringLiteral("0"), QStringLiteral("45|15")).a, 0) << "no thresholds without a mode";
    struct Caso {
        double horas, modo1, modo2;
    };
    // With 45|15, a quarter hour is where the modes part: 2.25 goes down to 2 in mode 1 and up to
    // 2.5 in mode 2. The thresholds themselves count, so 45 minutes already rounds up. In 2.749
    // the fraction is 44.94 minutes and still gives 3, so it isn't compared with 45 as it stands.
    for (const Caso& c : {Caso{2.75, 3, 3}, Caso{2.5, 2.5, 2.5}, Caso{2.25, 2, 2.5}, Caso{2.1, 2, 2}, Caso{3, 3, 3},
                          Caso{1.5, 1.5, 1.5}, Caso{0.1, 0, 0}, Caso{2.749, 3, 3}}) {
        EXPECT_DOUBLE_EQ(Torvex::Redondea(c.horas, uno), c.modo1) << c.horas;
        EXPECT_DOUBLE_EQ(Torvex::Redondea(c.horas, dos), c.modo2) << c.horas;
    }
    // with A <= B a fraction meeting both rounds up
    EXPECT_DOUBLE_EQ(Torvex::Redondea(2.25, Torvex::leeRedondeo(QStringLiteral("1"), QStringLiteral("10|20"))), 3);
}

TEST(VentanaTorvexRedondeo, DiasYFechasDelLibro)
{
    struct Caso {
        const char* texto;
        const char* mascara;
        bool ok;
    };
    // Day names may be short or full, in any case, separated by commas. An empty text is valid and
    // gives an empty mask, which differs from NNNNNNN. On a bad list the mask still holds the days
    // that were understood, as SSNNNNN for "LUN,,MAR", so a caller must look at ok and not at the
    // mask.
    for (const Caso& c : {Caso{"", "", true}, Caso{"  ", "", true}, Caso{"lun", "SNNNNNN", true}, Caso{"LUN, MIE", "SNSNNNN", true},
                          Caso{"Sabado,Domingo", "NNNNNSS", true}, Caso{"MIERCOLES", "NNSNNNN", true}, Caso{"LU", "NNNNNNN", false},
                          Caso{"LUN,,MAR", "SSNNNNN", false}}) {
        // Starts as false, so a valid case passes only if the function sets it.
        bool ok = false;
        EXPECT_EQ(ImportaHorarios::mascaraDescanso(QString::fromUtf8(c.texto), &ok), QString::fromLatin1(c.mascara)) << c.texto;
        EXPECT_EQ(ok, c.ok) << c.texto;
    }
    EXPECT_EQ(ImportaHorarios::fechaSemana(QStringLiteral("08/01/2024")), QDate(2024, 1, 8));
    // Days and months past their end carry over instead of being refused: 32 January is 1
    // February, and month 13 of 2024 is January 2025. An empty text gives an invalid date.
    EXPECT_EQ(ImportaHorarios::fechaSemana(QStringLiteral("32/01/2024")), QDate(2024, 2, 1)) << "calendar roll-over";
    EXPECT_EQ(ImportaHorarios::fechaSemana(QStringLiteral("15/13/2024")), QDate(2025, 1, 15));
    EXPECT_FALSE(ImportaHorarios::fechaSemana(QString()).isValid());
}

} // namespace
