// The incidences report as edition 751 lists it: every employee with letters, pre-payroll
// movements or rest-day changes, those sections before his days, the vacation and incapacity
// texts, comment lines, the per-employee list search in any order and the user's rights.
#include "test_verif_fixture.h"

#include "controls/nCheck.h"
#include "controls/nNavigation.h"
#include "controls/nText.h"
#include "core/Insta.h"
#include "reports/verification/REP_AUSMOVTOS.h"
#include "reports/verification/ReporteIncidencias751.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using kv::reports::ReporteZeltamora;
using kv::reports::ReporteIncidencias;
namespace verif = kv::reports::verif;

namespace {

// 2 March 2026 is a Monday, and the day offsets passed to the fixture helpers count from it: 0 to
// 6 fall in its week, 7 to 13 in the next. The expected texts such as "Mi 04-Mar-26" are written
// out by hand, so moving this date breaks them.
const QDate kZlLunes(2026, 3, 2);

// The list search: rows of employees 2, 2, 5, 9 sought in the orders the report reads them.
TEST(Zeltamora751Lista, FindsEachEmployeeInAnyOrder)
{
    // One list serves all the cases below, so whatever position a search leaves behind is carried
    // into the next one. That makes the order of the cases part of the test.
    ReporteZeltamora::Lista l;
    // The rows stand in ascending employee number, with the number in the first column. Employee 2
    // has two rows, at indexes 0 and 1, so employee 5 is expected at index 2 with a count of 1.
    for (long e : {2, 2, 5, 9}) l.filas.push_back({qlonglong(e)});
    struct Caso {
        long empleado;
        int primero, cuantos;
    } casos[] = {
        {1, -1, 0}, {2, 0, 2}, {3, -1, 0}, {5, 2, 1}, {9, 3, 1}, // rising numbers
        {10, -1, 0}, {5, 2, 1},                                   // after the list ended, a lower one
        {2, 0, 2},  {2, 0, 2},  {9, 3, 1}, {1, -1, 0}, {9, 3, 1}, // alphabetical: lower numbers follow
    };
    for (const Caso& c : casos) {
        l.busca(c.empleado);
        EXPECT_EQ(l.primero, c.primero) << c.empleado;
        EXPECT_EQ(l.cuantos, c.cuantos) << c.empleado;
    }
    // With no rows at all the result must equal that of an employee who is absent: index -1, count
    // 0.
    ReporteZeltamora::Lista vacia;
    vacia.busca(2);
    EXPECT_EQ(vacia.primero, -1);
    EXPECT_EQ(vacia.cuantos, 0);
}

// Each test starts from the staff, three movement concepts and two weekly periods, then adds its
// own incidences through the helpers. The helpers only write rows; the report is run by the test
// itself.
class Verif751 : public kvtest::VerifTest {
protected:
    void SetUp() override
    {
        VerifTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before any insert is tried.
        if (IsSkipped() || HasFatalFailure()) return;
        plantilla();
        // Concepts 5 and 7 name the pre-payroll movements, and 40 names the special permit in
        // DayKindTexts.
        exec(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE) VALUES (5, 'HORAS DOBLES'), (7, 'BONO'), (40, 'DIA DE LUTO')"));
        // Period 10 runs from 2 to 8 March and period 11 from 9 to 15 March. The report range used
        // by semana() matches period 10 exactly, so rows of period 11 must stay out.
        exec(QStringLiteral("INSERT INTO [HISTORICO DE PERIODOS] (IPTIPO, IPNO, IPYEAR, IPNOM, IPFECI, IPFECF) VALUES (1, 10, 2026, 'S10', ?, ?), "
                            "(1, 11, 2026, 'S11', ?, ?)"),
             {Sql::fechaParam(kZlLunes), Sql::fechaParam(kZlLunes.addDays(6)), Sql::fechaParam(kZlLunes.addDays(7)),
              Sql::fechaParam(kZlLunes.addDays(13))});
    }
    void TearDown() override
    {
        // The edition is global state that WindowRunsTheEditionsBody changes. It is put back here
        // because TearDown also runs after a failed assertion.
        Insta::swEmpresa = 0;
        VerifTest::TearDown();
    }
    // Marks day d of the week for an employee. The mark is a column name, which SQL cannot bind as
    // a parameter, so it is spliced into the text while the values are bound.
    void dia(long e, int d, const char* marca)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_EMPCVE, REG_FCH, %1) VALUES (?, ?, 1)").arg(QString::fromLatin1(marca)),
             {qlonglong(e), Sql::fechaParam(kZlLunes.addDays(d))});
    }
    // The period number is given apart from the day, so a caller must keep the two consistent.
    // Texts pass through fromLatin1, so plain ASCII literals are expected here.
    void oficio(long e, int d, int no, const char* desc, const char* oficio, const char* comentario)
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO OFICIOS] (Ofi_EmpCve, Ofi_Fecha, Ofi_Cons, Ofi_Usuario, Ofi_Desc, Ofi_Oficio, Ofi_Comentario, "
                            "Ofi_ipyear, Ofi_iptipo, Ofi_ipno) VALUES (?, ?, 1, 1, ?, ?, ?, 2026, 1, ?)"),
             {qlonglong(e), Sql::fechaParam(kZlLunes.addDays(d)), QString::fromLatin1(desc), QString::fromLatin1(oficio),
              QString::fromLatin1(comentario), no});
    }
    // The offset d is used twice, as the sequence number ACONS and as the start date, so movements
    // of one employee on different days also get different sequence numbers. The user is always 3,
    // the one the report prints as SUPER.
    void movimiento(long e, int no, int concepto, int d, const char* docto, const char* comentario = "")
    {
        exec(QStringLiteral("INSERT INTO [MOVIMIENTOS PRENOMINA] (IPYEAR, IPTIPO, IPNO, ATRAB, ACONC, ACONS, AUNSA, AINICIO, COMENTARIO, "
                            "DOCTO, AMUSUARIO) VALUES (2026, 1, ?, ?, ?, ?, 1, ?, ?, ?, 3)"),
             {no, qlonglong(e), concepto, d, Sql::fechaParam(kZlLunes.addDays(d)), QString::fromLatin1(comentario), QString::fromLatin1(docto)});
    }
    // The end date is inclusive: 5 days from 3 May 2021 end on 7 May. The chosen column merely
    // receives a 1, not the number of days; which column it is decides the label.
    void vacacion(long e, const QDate& del, int dias, const char* columna, const char* docto, const char* comentario = "")
    {
        exec(QStringLiteral("INSERT INTO [REGISTRO DE VACACIONES] (VAC_EMPCVE, VAC_FECHA, VAC_FFIN, %1, Vac_USUARIO, Vac_Docto, Vac_Comentario) "
                            "VALUES (?, ?, ?, 1, 3, ?, ?)")
                 .arg(QString::fromLatin1(columna)),
             {qlonglong(e), Sql::fechaParam(del), Sql::fechaParam(del.addDays(dias - 1)), QString::fromLatin1(docto), QString::fromLatin1(comentario)});
    }
    ReporteZeltamora::Opciones semana()
    {
        ReporteZeltamora::Opciones o;
        o.inicio = kZlLunes;
        o.fin = kZlLunes.addDays(6);
        o.imprimir = verif::Todos;
        return o;
    }
    // The printed lines, trimmed on the right.
    QStringList cuerpo()
    {
        // Only trailing blanks go. Leading ones stay so that column positions can still be
        // checked, and an empty printed line compares equal to an empty string.
        QStringList r;
        for (QString l : lineas()) {
            while (l.endsWith(QLatin1Char(' '))) l.chop(1);
            r << l;
        }
        return r;
    }
};

} // namespace

TEST_P(Verif751, SectionsBeforeTheDaysAndRights)
{
    // Offset 1 is Tuesday 3 March, inside period 10.
    oficio(1, 1, 10, "AMONESTACION", "OF-17", "LLEGO TARDE");
    oficio(1, 9, 12, "OTRA SEMANA", "OF-99", ""); // its period is not in the range
    movimiento(2, 10, 5, 0, "D-1", "TURNO EXTRA");
    movimiento(2, 10, 7, 1, "D-2");
    movimiento(2, 11, 5, 8, "D-3");
    // The day marks are on Wednesday and Thursday, after both movements, and the permit row below
    // carries the same date as the Thursday mark.
    dia(2, 2, "Reg_esSan");
    dia(2, 3, "Reg_esPer");
    exec(QStringLiteral("INSERT INTO [REGISTRO PERMISOS] (REG_EMPCVE, REG_FECHA, REG_TIPOMOVTO, REG_DIAS) VALUES (2, ?, 2, 1)"),
         {Sql::fechaParam(kZlLunes.addDays(3))});
    oficio(5, 4, 10, "CONSTANCIA", "OF-20", "   ");
    // The first change starts on Saturday 7 March, inside the range; the second starts on 23
    // February, a week before it.
    exec(QStringLiteral("INSERT INTO [MOVIMIENTOS DESCANSOS] (Mov_EmpCve, Mov_FIni, Mov_Dia, Mov_Usuario, Mov_Turnos, Mov_Docto) "
                        "VALUES (5, ?, 'NNNNNSS', 1, '3', 'RD-5'), (5, ?, 'SNNNNNN', 1, '3', 'RD-OLD')"),
         {Sql::fechaParam(kZlLunes.addDays(5)), Sql::fechaParam(kZlLunes.addDays(-7))});

    // The same report object is run three times in this test, so lists and counters left from one
    // run must not leak into the next.
    ReporteZeltamora r;
    ReporteZeltamora::Opciones o = semana();
    ASSERT_TRUE(r.imprimir(o));
    const QStringList c = cuerpo();
    const std::string todo = c.join(QLatin1Char('\n')).toStdString();
    // Employee 1: the letter on his heading line, its comment, an empty line.
    const int e1 = int(c.indexOf(QRegularExpression(QStringLiteral("^\\s+1 .*ALBA RUIZ ANA.*"))));
    // A missing heading gives index -1, which must not reach the c[e1] below, so the test stops
    // here.
    ASSERT_GE(e1, 0) << todo;
    EXPECT_TRUE(c[e1].contains(QStringLiteral("Ma 03-Mar-26")) && c[e1].contains(QStringLiteral("AMONESTACION"))
                && c[e1].contains(QStringLiteral("001 001 OF-17")) && c[e1].contains(QStringLiteral("ADMIN")))
        << todo;
    // value() yields an empty string past the end of the list, so a report that is too short fails
    // the comparison instead of indexing out of range.
    EXPECT_EQ(c.value(e1 + 1).trimmed(), QStringLiteral("LLEGO TARDE")) << todo;
    // Column 102 is counted from zero on the untrimmed left side.
    EXPECT_EQ(c.value(e1 + 1).indexOf(QStringLiteral("LLEGO")), 102) << todo;
    EXPECT_EQ(c.value(e1 + 2), QString()) << todo;
    EXPECT_FALSE(QString::fromStdString(todo).contains(QStringLiteral("OF-99")));
    // Employee 2: the first movement on the heading line, its comment, the second, then his days;
    // the movement of a period outside the range is left out.
    const int e2 = int(c.indexOf(QRegularExpression(QStringLiteral("^\\s+2 .*BRAVO SOTO LUIS.*"))));
    ASSERT_GE(e2, 0) << todo;
    EXPECT_TRUE(c[e2].contains(QStringLiteral("HORAS DOBLES")) && c[e2].contains(QStringLiteral("D-1")) && c[e2].contains(QStringLiteral("SUPER")))
        << todo;
    EXPECT_EQ(c.value(e2 + 1).trimmed(), QStringLiteral("TURNO EXTRA")) << todo;
    EXPECT_TRUE(c.value(e2 + 2).contains(QStringLiteral("BONO")) && c.value(e2 + 2).contains(QStringLiteral("D-2"))) << todo;
    EXPECT_TRUE(c.value(e2 + 3).contains(QStringLiteral("Mi 04-Mar-26")) && c.value(e2 + 3).contains(QString::fromUtf8("Sanción"))) << todo;
    EXPECT_FALSE(c.value(e2 + 3).contains(QStringLiteral("001"))) << "a sanction has no further columns\n" << todo;
    EXPECT_TRUE(c.value(e2 + 4).contains(QStringLiteral("Permiso con goce"))) << todo;
    EXPECT_FALSE(QString::fromStdString(todo).contains(QStringLiteral("D-3")));
    // Employee 5: a blank comment gives no line; the rest-day change starting in the range.
    const int e5 = int(c.indexOf(QRegularExpression(QStringLiteral("^\\s+5 .*ESPINO LARA OSCAR.*"))));
    ASSERT_GE(e5, 0) << todo;
    EXPECT_TRUE(c[e5].contains(QStringLiteral("CONSTANCIA"))) << todo;
    EXPECT_TRUE(c.value(e5 + 1).contains(QString::fromUtf8("Sá 07-Mar-26")) && c.value(e5 + 1).contains(QStringLiteral("3 - "))
                && c.value(e5 + 1).contains(QStringLiteral("  NNNNNSS")) && c.value(e5 + 1).contains(QStringLiteral("RD-5")))
        << todo;
    EXPECT_FALSE(QString::fromStdString(todo).contains(QStringLiteral("RD-OLD")));
    // Employees 3 and 4 have nothing: not listed.
    EXPECT_FALSE(QString::fromStdString(todo).contains(QStringLiteral("CRUZ PAZ EVA")));
    EXPECT_FALSE(QString::fromStdString(todo).contains(QStringLiteral("DIAZ MORA IVAN")));
    EXPECT_EQ(r.cuenta(ReporteIncidencias::Sanciones), 1);
    EXPECT_EQ(r.cuenta(ReporteIncidencias::Permisos), 1);
    // The totals line is padded into columns; simplified() collapses the runs of blanks before
    // comparing.
    EXPECT_EQ(c.filter(QStringLiteral("Permisos      :")).value(0).simplified(), QStringLiteral("Permisos : 1")) << todo;
    const QString enPdf = pdf(QStringLiteral("incidencias_751"));
    EXPECT_TRUE(enPdf.contains(QStringLiteral("Folio/Oficio")) && enPdf.contains(QStringLiteral("LLEGO TARDE"))) << enPdf.toStdString();

    // Alphabetical order with employee 1 last: the searches start again from the top.
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NNOM = 'ZUNIGA/RUIZ/ANA' WHERE NTRAB = 1"));
    o = semana();
    // By name the staff now reads 2, 3, 4, 5, 1, so after employee 5 each list is asked for a
    // lower number.
    o.orden = verif::Alfabetico;
    ASSERT_TRUE(r.imprimir(o));
    // Exactly one line per text catches both faults a wrong search could cause: a section lost, or
    // one printed twice.
    for (const char* t : {"OF-17", "LLEGO TARDE", "D-1", "D-2", "RD-5", "OF-20"})
        EXPECT_EQ(con(QString::fromLatin1(t)).size(), 1) << t << "\n" << cuerpo().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(con(QStringLiteral("ZUNIGA RUIZ ANA")).value(0).contains(QStringLiteral("OF-17")));

    // The supervisor sees cost centre 1, department 1 only: employee 1.
    sesion(3);
    o = semana();
    ASSERT_TRUE(r.imprimir(o));
    const QString suyo = cuerpo().join(QLatin1Char('\n'));
    EXPECT_TRUE(suyo.contains(QStringLiteral("ZUNIGA RUIZ ANA"))) << suyo.toStdString();
    EXPECT_FALSE(suyo.contains(QStringLiteral("BRAVO")) || suyo.contains(QStringLiteral("ESPINO"))) << suyo.toStdString();
    // The only sanction belongs to employee 2, so rights must limit the totals as well as the
    // listed lines.
    EXPECT_EQ(r.cuenta(ReporteIncidencias::Sanciones), 0);
}

// Calls TextoVacacion directly, without running the report. Each case stores a five-day vacation
// and asks about a day inside it, then about the day after its end.
TEST_P(Verif751, VacationTexts)
{
    struct Caso {
        QDate del, dia;
        const char* columna;
        const char* etiqueta;
    } casos[] = {
        {QDate(2021, 5, 3), QDate(2021, 5, 4), "Vac_Dias1", "Vac 1º 20"},
        {QDate(2026, 3, 2), QDate(2026, 3, 2), "Vac_Dias4", "Vac 2º 26"},
        {QDate(2026, 4, 1), QDate(2026, 4, 3), "Vac_Dias7", "Q.Vac 1º 26"},
        {QDate(2026, 5, 4), QDate(2026, 5, 4), "Vac_Dias10", "D.Eco "},
    };
    // Each case gets its own employee, so a vacation stored earlier cannot answer for a later one.
    long e = 1;
    for (const Caso& c : casos) {
        vacacion(e, c.del, 5, c.columna, "V-1", "NOTA");
        const ReporteZeltamora::Vacacion v = ReporteZeltamora::TextoVacacion(e, c.dia);
        EXPECT_EQ(v.etiqueta, QString::fromUtf8(c.etiqueta)) << c.columna;
        EXPECT_EQ(v.documento, QStringLiteral("V-1"));
        EXPECT_EQ(v.usuario, 3);
        EXPECT_EQ(v.comentario, QStringLiteral("NOTA"));
        // The day after its end is not covered.
        EXPECT_EQ(ReporteZeltamora::TextoVacacion(e, c.del.addDays(5)).etiqueta, QString()) << c.columna;
        ++e;
    }
}

TEST_P(Verif751, DayKindTexts)
{
    // Monday a vacation with document "0"; Tuesday and Wednesday incapacities of kinds 6 and 7;
    // Thursday a special permit without its captured row, Friday one with it.
    dia(1, 0, "Reg_esVac");
    // The first 20 characters of this comment are "PAGADA APARTE DE LA " with its blank, which
    // trims to the text expected below.
    vacacion(1, kZlLunes, 1, "Vac_Dias3", "0", "PAGADA APARTE DE LA QUINCENA SIGUIENTE");
    dia(1, 1, "Reg_esInc");
    dia(1, 2, "Reg_esInc");
    // The kind also sets the day: 6 - 5 = 1 is Tuesday, 7 - 5 = 2 is Wednesday.
    for (int k : {6, 7})
        exec(QStringLiteral("INSERT INTO [REGISTRO VACACIONES] (REG_EMPCVE, REG_FECHA, REG_FECHAAPLI, REG_TIPOMOVTO, REG_DIAS, REG_TIPOINC, "
                            "REG_SERIE, REG_USUARIO) VALUES (1, ?, ?, 1, 1, ?, 'SR-1', 1)"),
             {Sql::fechaParam(kZlLunes.addDays(k - 5)), Sql::fechaParam(kZlLunes.addDays(k - 5)), k});
    dia(1, 3, "Reg_esPEsp");
    dia(1, 4, "Reg_esPEsp");
    exec(QStringLiteral("INSERT INTO [REGISTRO INCIDENCIAS] (INC_EMPCVE, INC_FECHA, INC_REG, INC_CONCVE, INC_COMENTARIO) VALUES (1, ?, 1, 40, 'SEPELIO')"),
         {Sql::fechaParam(kZlLunes.addDays(4))});
    ReporteZeltamora r;
    ReporteZeltamora::Opciones o = semana();
    ASSERT_TRUE(r.imprimir(o));
    const QStringList c = cuerpo();
    const QString todo = c.join(QLatin1Char('\n'));
    // Returns the first printed line holding the date, or an empty string when there is none.
    const auto linea = [&](const char* fecha) { return c.filter(QString::fromLatin1(fecha)).value(0); };
    const QString lunes = linea("Lu 02-Mar-26");
    EXPECT_TRUE(lunes.contains(QString::fromUtf8("Vac 1º 26"))) << todo.toStdString();
    // Only blanks may stand between the cost columns and the user, and the end anchor relies on
    // the trimming in cuerpo().
    EXPECT_TRUE(lunes.contains(QRegularExpression(QStringLiteral("001 001 +SUPER$")))) << "document 0 prints blank\n" << todo.toStdString();
    EXPECT_EQ(c.value(int(c.indexOf(lunes)) + 1).trimmed(), QStringLiteral("PAGADA APARTE DE LA")) << "comment cut at 20\n" << todo.toStdString();
    EXPECT_TRUE(linea("Ma 03-Mar-26").contains(QStringLiteral("Inc. x Enf. Profesional"))) << todo.toStdString();
    EXPECT_TRUE(linea("Ma 03-Mar-26").contains(QStringLiteral("SR-1"))) << todo.toStdString();
    // Kind 7 prints no description in columns 63 to 92, yet the day still counts among the two
    // incapacities below.
    EXPECT_EQ(linea("Mi 04-Mar-26").mid(63, 30).trimmed(), QString()) << todo.toStdString();
    const int jueves = int(c.indexOf(linea("Ju 05-Mar-26")));
    EXPECT_EQ(c.value(jueves).mid(63, 30).trimmed(), QStringLiteral("Per. Esp:")) << todo.toStdString();
    EXPECT_TRUE(c.value(jueves + 1).contains(QStringLiteral("Vi 06-Mar-26"))) << "no comment line\n" << todo.toStdString();
    EXPECT_TRUE(c.value(jueves + 1).contains(QStringLiteral("Per. Esp: DIA DE LUTO"))) << todo.toStdString();
    EXPECT_EQ(c.value(jueves + 2).trimmed(), QStringLiteral("SEPELIO")) << todo.toStdString();
    EXPECT_EQ(r.cuenta(ReporteIncidencias::Incapacidades), 2);
    // Both special permits count, with or without a captured row.
    EXPECT_EQ(r.cuenta(ReporteIncidencias::PermisosEspeciales), 2);
    EXPECT_EQ(r.cuenta(ReporteIncidencias::Vacaciones), 1);

    // Departmental order: the group heading and the department's and cost centre's totals.
    o = semana();
    o.orden = verif::Departamental;
    ASSERT_TRUE(r.imprimir(o));
    const QString dep = cuerpo().join(QLatin1Char('\n'));
    EXPECT_TRUE(dep.contains(QStringLiteral("Total Centro de Costo 1:"))) << dep.toStdString();
    EXPECT_TRUE(dep.contains(QStringLiteral("Incapacidades :   2"))) << dep.toStdString();
    // No kind chosen: a message, nothing run.
    for (bool& m : o.mostrar) m = false;
    EXPECT_FALSE(r.imprimir(o));
    EXPECT_EQ(boxes().prompts().size(), 1);
}

// The window runs this layout in edition 751 only, through the same boxes and checks.
TEST_P(Verif751, WindowRunsTheEditionsBody)
{
    dia(2, 0, "Reg_esSan");
    oficio(4, 0, 10, "CONSTANCIA", "OF-20", "");
    for (int edicion : {0, Insta::kEdicionZeltamora}) {
        // The edition is set before the window is built, so the constructor and the print click
        // see the same value.
        Insta::swEmpresa = edicion;
        kv::reports::REP_AUSMOVTOS w;
        w.stxt(8)->setText(kZlLunes);
        w.stxt(9)->setText(kZlLunes);
        w.nNavigation1_Click(NavPrint);
        // The letter and its column heading belong to edition 751 alone, while the sanction of
        // employee 2 must show in both.
        EXPECT_EQ(con(QStringLiteral("Folio/Oficio")).size(), edicion == 0 ? 0 : 1) << edicion;
        EXPECT_EQ(con(QStringLiteral("BRAVO SOTO LUIS")).size(), 1) << edicion;
        EXPECT_EQ(con(QStringLiteral("OF-20")).size(), edicion == 0 ? 0 : 1) << edicion;
    }
}

// Parameterised tests run only once their suite is instantiated, so this line has to stay with the
// fixture.
KV_DB_TEST_SUITE(Verif751);
