// The daily production capture without its window: the day's lines, the checks on a typed
// employee, and saving lines with sequence numbers that keep them between their neighbours.
#include "common/Teclea.h"
#include "common/TestDb.h"
#include "core/Registro.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "engine/cParametrosMotor.h"
#include "production/RegistroProduction.h"
#include "controls/NewModule.h"
#include "controls/nBarra.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "production/produccion/CAP_PROD_FIND.h"
#include "production/produccion/CapturaProduccion.h"
#include "production/produccion/PRO_CAPPROD.h"

using kv::production::CapturaProduccion;
using V = CapturaProduccion::Verificacion;

namespace capturaProdTest {

const QDate kDia(2026, 3, 10); // a Tuesday

TEST(CapturaConsecutivo, BetweenNeighbours)
{
    struct Caso {
        long p1, p2, n1, n2, c1, c2;
        bool renumerar;
    };
    const Caso casos[] = {
        {5, 0, 0, 0, 6, 0, false},         // nothing numbered below
        {0, 0, 0, 0, 1, 0, false},         // the first line of the day
        {3, 0, 4, 0, 3, 100, false},
        {3, 100, 3, 150, 3, 110, false},
        {3, 100, 3, 102, 3, 101, false},
        {3, 100, 3, 101, 0, 0, true},      // no number free
        {3, 31995, 4, 0, 3, 31996, false},
        {3, 31950, 4, 0, 3, 31960, false},
        {3, 31999, 4, 0, 0, 0, true},
        {2, 0, 7, 0, 3, 0, false},         // a whole number free between them
    };
    for (const Caso& c : casos) {
        const auto r = CapturaProduccion::consecutivo(c.p1, c.p2, c.n1, c.n2);
        SCOPED_TRACE(testing::Message() << "(" << c.p1 << "," << c.p2 << ") / (" << c.n1 << "," << c.n2 << ")");
        EXPECT_EQ(r.renumerar, c.renumerar);
        if (!c.renumerar) {
            EXPECT_EQ(r.c1, c.c1);
            EXPECT_EQ(r.c2, c.c2);
        }
    }
}

class Captura : public kvtest::DbTest {
protected:
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::Registro r;
        kv::engine::registrar(r);
        kv::production::registrar(r);
    }
    void SetUp() override
    {
        kvtest::DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        kvtest::usuariosConDerechos(cnn());
        Usuario().USER_ID = 3; // sees cost centre 01 01 only
        exec("INSERT INTO [CATALOGO TURNOS] (Clave, Nombre, Tolerancia, Lunes, Martes, Miercoles, Jueves, Viernes, Sabado, Domingo) "
             "VALUES (1, 'DIURNO', 0, '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', '800|1700|0|0', "
             "'800|1700|0|0', '800|1700|0|0')");
        // 10, 11, 13, 14, 15 in 01 01; 12 in 01 02.
        for (int e : {10, 11, 12, 13, 14, 15})
            exec("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NNOMI, NTURNO, NCCTO, NDEP, NVIGENTE, NPUESTO_NO) "
                 "VALUES (?, ?, 1, 1, 1, ?, 1, 4)",
                 {e, QStringLiteral("PEREZ/JUAN %1").arg(e), e == 12 ? 2 : 1});
        dia(10, 8000, 15000); // punches are stored as HHMM and a tenth digit
        dia(11, 8000, 17000);
        dia(12, 8000, 17000);
        dia(14, 0, 0);
    }
    void TearDown() override
    {
        cParametrosMotor::olvidar();
        ConfigEmpresa().DIAS_CFG = QStringLiteral("0");
        Usuario().USER_ID = 0;
        kvtest::DbTest::TearDown();
    }
    void exec(const char* sql, const QVariantList& p = {}) { ASSERT_GE(cnn().execute(QString::fromUtf8(sql), p), 0) << sql; }
    void dia(int emp, int e1, int s1)
    {
        exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_CCTO, REG_DEPTO, REG_ENTRADA1, REG_SALIDA2) "
             "VALUES (?, ?, 1, 1, 1, ?, ?)",
             {Sql::fechaParam(kDia), emp, e1, s1});
    }
    void prod(int sup, long c1, long c2, int emp, double u1, bool mod = true)
    {
        exec("INSERT INTO [CAPTURA DE PRODUCCION] (CP_SUPERVISOR, CP_CONSEC1, CP_CONSEC2, CP_FECHA, CP_EMPCVE, CP_UNI1, CP_CC1, "
             "CP_DP1, CP_CAT, CP_TURNO, CP_MODIFICADO) VALUES (?, ?, ?, ?, ?, ?, 1, 1, 2, 1, ?)",
             {sup, qlonglong(c1), qlonglong(c2), Sql::fechaParam(kDia), emp, u1, mod ? 1 : 0});
    }
    QStringList filas(int sup)
    {
        QStringList r;
        nRecordset rs = cnn().open(QStringLiteral("SELECT CP_EMPCVE, CP_CONSEC1, CP_CONSEC2 FROM [CAPTURA DE PRODUCCION] "
                                                  "WHERE CP_SUPERVISOR = ? ORDER BY CP_CONSEC1, CP_CONSEC2"),
                                   {sup});
        for (; !rs.eof(); rs.moveNext())
            r << QStringLiteral("%1:%2,%3").arg(rs.value(0).toLongLong()).arg(rs.value(1).toLongLong()).arg(rs.value(2).toLongLong());
        return r;
    }
    static QList<long> empleados(CapturaProduccion& c)
    {
        QList<long> r;
        for (const auto& l : c.renglones()) r << l.empleado;
        return r;
    }
};

TEST_P(Captura, DayListsPunchesAndProductionWithinRights)
{
    prod(3, 1, 0, 11, 6.5);         // changed by hand: its values shown
    prod(5, 1, 0, 11, 2, false);    // another supervisor's, unchanged: values proposed
    prod(3, 2, 0, 12, 3);           // cost centre the user may not see
    prod(3, 3, 0, 13, 3);           // no day row that day
    prod(3, 4, 0, 14, 1);           // a day row without punches, with production
    CapturaProduccion c;
    ASSERT_TRUE(c.cargar());
    ASSERT_TRUE(c.refill(kDia));
    EXPECT_EQ(empleados(c), (QList<long>{10, 11, 11, 14}));
    const auto& l = c.renglones();
    EXPECT_FALSE(l[0].grabado);
    EXPECT_DOUBLE_EQ(l[0].horas, 7) << "proposed from the punches";
    EXPECT_EQ(l[0].ccdp1, QStringLiteral("01 01"));
    EXPECT_EQ(l[0].categoria, 4);
    EXPECT_EQ(l[0].nombre, QStringLiteral("PEREZ JUAN 10"));
    EXPECT_EQ(l[1].marca, QStringLiteral("M"));
    EXPECT_DOUBLE_EQ(l[1].horas, 6.5);
    EXPECT_EQ(l[1].categoria, 2);
    EXPECT_EQ(l[2].supervisor, 5);
    EXPECT_TRUE(l[2].marca.isEmpty());
    EXPECT_DOUBLE_EQ(l[2].horas, 9) << "an unchanged row shows proposed values";

    // Scheduled days: the shift's own hours, whatever the punches.
    ConfigEmpresa().DIAS_CFG = QStringLiteral("C");
    cParametrosMotor::olvidar();
    CapturaProduccion c2;
    ASSERT_TRUE(c2.cargar());
    ASSERT_TRUE(c2.refill(kDia));
    EXPECT_DOUBLE_EQ(c2.renglones()[0].horas, 9);

    // A day nobody punched empties the list, production or not.
    ASSERT_TRUE(c.cambiarDia(kDia.addDays(1)));
    EXPECT_TRUE(c.renglones().isEmpty());
}

TEST_P(Captura, TypedEmployeeChecks)
{
    // a whole day's four punches, their sum past a small integer's range
    exec("UPDATE [REGISTRO MOVIMIENTOS] SET REG_SALIDA1 = 13000, REG_ENTRADA2 = 14000 WHERE REG_EMPCVE = 11");
    CapturaProduccion c;
    ASSERT_TRUE(c.cargar());
    ASSERT_TRUE(c.refill(kDia));
    struct Caso {
        long emp;
        V sinDerecho, conDerecho;
    };
    const Caso casos[] = {
        {10, V::Aceptado, V::Aceptado},
        {11, V::Aceptado, V::Aceptado},
        {12, V::SinPermiso, V::SinPermiso}, // whatever the punches
        {14, V::SinEntrada, V::Aceptado},   // day row without punches
        {15, V::SinEntrada, V::Aceptado},   // no day row
    };
    QString msg;
    for (const Caso& k : casos) EXPECT_EQ(c.verificarEmpleado(k.emp, &msg), k.sinDerecho) << k.emp;
    EXPECT_EQ(c.verificarEmpleado(15, &msg), V::SinEntrada);
    EXPECT_EQ(msg, QStringLiteral("No se pueden capturar producción a este empleado porque no tiene entrada registrada."));
    c.verificarEmpleado(12, &msg);
    EXPECT_TRUE(msg.startsWith(QStringLiteral("No se pueden capturar producción a este empleado porque no tiene permiso al "
                                              "departamento \n01 02")))
        << msg.toStdString();

    exec("UPDATE [USUARIOS DERECHOS] SET CPRODCAP = 1 WHERE USUARIO_ID = 3");
    ASSERT_TRUE(c.usuarios().Leer());
    for (const Caso& k : casos) EXPECT_EQ(c.verificarEmpleado(k.emp), k.conDerecho) << k.emp;

    // A user the users cache does not know has no right.
    exec("DELETE FROM [USUARIOS DERECHOS] WHERE USUARIO_ID = 3");
    ASSERT_TRUE(c.usuarios().Leer());
    EXPECT_EQ(c.verificarEmpleado(15), V::SinEntrada);
}

TEST_P(Captura, NewLinesTakeNumbersBetweenNeighbours)
{
    prod(3, 5, 0, 10, 7);
    CapturaProduccion c;
    ASSERT_TRUE(c.cargar());
    ASSERT_TRUE(c.refill(kDia));
    ASSERT_EQ(empleados(c), (QList<long>{10, 11}));
    // A second line of employee 10 typed below his first; defaults from the employee.
    CapturaProduccion::Renglon r = c.renglones()[0];
    r.grabado = false;
    r.supervisor = 0;
    r.horas = 1.5;
    r.ccdp1 = CapturaProduccion::ccdpPorDefecto(r, r.horas, QStringLiteral("  "));
    r.categoria = CapturaProduccion::categoriaPorDefecto(r, 0);
    r.cambiado = true;
    c.renglones().insert(1, r);
    ASSERT_TRUE(c.guardar(1, true));
    EXPECT_EQ(filas(3), (QStringList{QStringLiteral("10:5,0"), QStringLiteral("10:6,0")}));
    EXPECT_EQ(c.renglones()[1].supervisor, 3) << "the line knows the row it was saved as";
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT CP_CAT FROM [CAPTURA DE PRODUCCION] WHERE CP_CONSEC1 = 6")).toInt(), 4);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT CP_CC1 FROM [CAPTURA DE PRODUCCION] WHERE CP_CONSEC1 = 6")).toInt(), 1);

    // A listed employee without a record: the update finds nothing, so the day is renumbered and
    // the line stored, unchanged.
    ASSERT_TRUE(c.guardar(2, false));
    EXPECT_EQ(filas(3), (QStringList{QStringLiteral("10:1,0"), QStringLiteral("10:2,0"), QStringLiteral("11:3,0")}));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT CP_MODIFICADO FROM [CAPTURA DE PRODUCCION] WHERE CP_EMPCVE = 11")).toInt(), 0);
}

TEST_P(Captura, RenumberingKeepsRowsTheListDoesNotShow)
{
    prod(3, 3, 100, 10, 7);
    prod(3, 3, 101, 11, 8);
    prod(3, 1, 0, 12, 2); // outside the user's rights
    prod(3, 2, 0, 13, 2); // no day row
    prod(5, 1, 0, 10, 4); // another supervisor's
    CapturaProduccion c;
    ASSERT_TRUE(c.cargar());
    ASSERT_TRUE(c.refill(kDia));
    ASSERT_EQ(empleados(c), (QList<long>{10, 10, 11}));
    // The other supervisor's line of employee 10 comes first (its numbers sort first); a new line
    // typed between (3,100) and (3,101) finds no free number.
    int i = 0;
    while (c.renglones()[i].supervisor != 3) ++i;
    CapturaProduccion::Renglon r = c.renglones()[i];
    r.grabado = false;
    r.supervisor = 0;
    r.horas = 1;
    r.cambiado = true;
    c.renglones().insert(i + 1, r);
    ASSERT_TRUE(c.guardar(i + 1, true));
    EXPECT_EQ(filas(3), (QStringList{QStringLiteral("12:1,0"), QStringLiteral("13:2,0"), QStringLiteral("10:3,0"),
                                     QStringLiteral("10:4,0"), QStringLiteral("11:5,0")}));
    EXPECT_EQ(filas(5), (QStringList{QStringLiteral("10:1,0")}));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT CP_MODIFICADO FROM [CAPTURA DE PRODUCCION] WHERE CP_SUPERVISOR = 3 "
                                          "AND CP_CONSEC1 = 4")).toInt(),
              1);
    // The lines hold the numbers they were stored under: a later save updates, not inserts.
    c.renglones()[i + 2].horas = 9;
    c.renglones()[i + 2].cambiado = true;
    ASSERT_TRUE(c.guardar(i + 2, false));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT CP_UNI1 FROM [CAPTURA DE PRODUCCION] WHERE CP_EMPCVE = 11")).toDouble(), 9);
    EXPECT_EQ(filas(3).size(), 5);

    // Deleting a line deletes its row only.
    ASSERT_TRUE(c.borrar(i + 2));
    EXPECT_EQ(filas(3).size(), 4);
}

TEST_P(Captura, WindowEditsAndSavesALine)
{
    prod(3, 1, 0, 11, 6.5);
    PRO_CAPPROD w;
    w.resize(1200, 800);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(w.grid()->Rows(), 1) << "today nobody punched: only the empty line";
    w.Refill(kDia);
    ASSERT_EQ(w.grid()->Rows(), 3) << "two lines and the empty one";
    EXPECT_EQ(w.total()->Caption(), QStringLiteral("Total registros: 2"));
    EXPECT_EQ(w.grid()->TextMatrix(2, PRO_CAPPROD::colM).toString(), QStringLiteral("M"));
    w.grid()->setRow(1);
    w.MostrarInfo();
    EXPECT_EQ(w.empleado()->Caption(), QStringLiteral("Nombre: PEREZ JUAN 10"));
    EXPECT_TRUE(w.turno()->Caption().startsWith(QStringLiteral("Entrada: 08:00   Salida: 17:00  Horas por turno:  9")))
        << w.turno()->Caption().toStdString();

    // Line 1 in the row editor: new hours typed, then on to the editor after the last.
    w.grid()->setFocus();
    ASSERT_TRUE(w.grid()->RequestEdit(1));
    ASSERT_TRUE(w.grid()->isRowEdit());
    EXPECT_EQ(w.editor(1)->Text().toLongLong(), 10);
    w.editor(4)->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() && w.editor(4)->isAncestorOf(QApplication::focusWidget()));
    QLineEdit* e = w.editor(4)->editBox();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, QStringLiteral("5.5"));
    w.editor(9)->setFocus();
    QTRY_VERIFY(!w.grid()->isRowEdit());
    EXPECT_EQ(w.grid()->TextMatrix(1, PRO_CAPPROD::colM).toString(), QStringLiteral("M"));
    EXPECT_EQ(filas(3), (QStringList{QStringLiteral("10:1,0"), QStringLiteral("11:2,0")})) << "the day was renumbered";
    EXPECT_DOUBLE_EQ(cnn().scalar(QStringLiteral("SELECT CP_UNI1 FROM [CAPTURA DE PRODUCCION] WHERE CP_EMPCVE = 10")).toDouble(), 5.5);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT CP_MODIFICADO FROM [CAPTURA DE PRODUCCION] WHERE CP_EMPCVE = 10")).toInt(), 1);

    // Finding an employee among the lines.
    CAP_PROD_FIND f(w.grid(), &w);
    f.empleado()->setText(11);
    EXPECT_EQ(f.Buscar(CAP_PROD_FIND::Modo::Primero), 2);
    EXPECT_EQ(f.Buscar(CAP_PROD_FIND::Modo::Siguiente), 0);
    f.empleado()->setText(99);
    EXPECT_EQ(f.Buscar(CAP_PROD_FIND::Modo::Primero), 0);
    EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("Empleado no encontrado en captura."));

    // New day: the day after the last production day, empty until confirmed.
    w.nBarra1_Alta();
    EXPECT_EQ(w.dia(), kDia.addDays(1));
    EXPECT_EQ(w.grid()->Rows(), 0);
    w.nBarra1_Primero();
    EXPECT_EQ(w.dia(), kDia);

    // Deleting a line asks first; Cancel keeps it.
    boxes().queue(kv::vbCancel);
    long r = 1;
    bool cancel = false;
    w.nGrid1_Delete(r, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(filas(3).size(), 2);
    w.close();
}

// The capture worked by keys: the day typed in its box, a listed line opened by Enter and its
// boxes typed and left by Tab, a line tabbed through unchanged, a second line of the employee
// typed in the empty row below, where refused employees keep their box.
TEST_P(Captura, WindowWorkedByKeys)
{
    NewModule::shared().gCnn = &cnn(); // the employee box looks its key up through it
    const auto suelta = qScopeGuard([] { NewModule::shared().gCnn = nullptr; });
    PRO_CAPPROD w;
    w.resize(1200, 800);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QApplication::processEvents();
    nGrid* g = w.grid();
    // at load: today, the signed-in supervisor, the grid's columns (hidden ones carry the save)
    EXPECT_EQ(w.dia(), QDate::currentDate());
    EXPECT_EQ(w.supervisor()->Text().toInt(), 3);
    EXPECT_TRUE(kvtest::enFoco(g)) << "the grid has the focus at load";
    const struct {
        const char* titulo;
        bool visible;
    } columnas[] = {{"Empleado", true}, {"Cat", true},          {"Turno", true}, {"Horas", true},  {"Cc.Dp", true},  {"Horas E.", true},
                    {"Cc.Dp", true},    {"M", true},            {"Usuario", false}, {"Usuario Mod", false}, {"Fmod", false},
                    {"Conce1", false},  {"Conce2", false},      {"Nombre", true}, {"EmpCcto", false}, {"EmpCatego", false}};
    for (int c = 1; c <= 16; ++c) {
        EXPECT_EQ(g->ColHeader(c), QString::fromUtf8(columnas[c - 1].titulo)) << c;
        EXPECT_EQ(g->ColVisible(c) && g->ColWidth(c) > 0, columnas[c - 1].visible) << c;
    }

    ASSERT_TRUE(kvtest::teclea(w.fecha(), QStringLiteral("10/03/2026"), Qt::Key_Tab));
    QTRY_COMPARE(g->Rows(), 3);
    EXPECT_EQ(w.dia(), kDia);
    // a day typed is no edited line: nothing to ask
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();
    // Tab until the focus reaches editor k of the open row (an account box takes two).
    const auto hasta = [&w](int k) {
        for (int i = 0; i < 12 && !kvtest::enFoco(w.editor(k)); ++i) QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
        return kvtest::enFoco(w.editor(k));
    };
    // Each line: where it is opened, what is typed in which editor, left by Tab to the end.
    const struct {
        long fila;
        QList<QPair<int, const char*>> teclas;
    } lineas[] = {
        {1, {{4, "5.5"}, {6, "1.25"}}}, // hours changed; the overtime's cost centre left blank
        {2, {}},                        // tabbed through unchanged
        {3, {{1, "11"}, {2, "0"}, {3, "1"}, {4, "2"}}}, // a second line of employee 11
    };
    for (const auto& l : lineas) {
        SCOPED_TRACE(l.fila);
        ASSERT_TRUE(kvtest::abreRenglon(g, l.fila));
        ASSERT_TRUE(kvtest::enFoco(w.editor(1)));
        if (l.fila == 3) {
            // the empty row proposes the employee above; one the user may not see and one
            // without punches are refused on the box, which keeps the focus
            EXPECT_EQ(w.editor(1)->Text().toLongLong(), 11);
            const struct {
                const char* emp;
                const char* aviso;
            } rechazos[] = {{"12", "No se pueden capturar producción a este empleado porque no tiene permiso al departamento \n01 02"},
                            {"15", "No se pueden capturar producción a este empleado porque no tiene entrada registrada."}};
            for (const auto& r : rechazos) {
                boxes().clear();
                kvtest::tecleaAqui(QString::fromLatin1(r.emp), Qt::Key_Tab);
                EXPECT_TRUE(boxes().prompts().value(0).startsWith(QString::fromUtf8(r.aviso))) << r.emp;
                EXPECT_TRUE(kvtest::enFoco(w.editor(1))) << r.emp;
            }
        }
        for (const auto& [k, texto] : l.teclas) {
            ASSERT_TRUE(hasta(k)) << k;
            kvtest::tecleaAqui(QString::fromLatin1(texto), Qt::Key_Tab);
        }
        ASSERT_TRUE(hasta(8));
        QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
        QTRY_VERIFY(!g->isRowEdit());
    }
    EXPECT_EQ(g->TextMatrix(1, PRO_CAPPROD::colM).toString(), QStringLiteral("M"));
    EXPECT_EQ(g->TextMatrix(2, PRO_CAPPROD::colM).toString(), QString());
    EXPECT_EQ(g->TextMatrix(3, PRO_CAPPROD::colM).toString(), QStringLiteral("M"));
    QStringList guardadas;
    nRecordset rs = cnn().open(QStringLiteral("SELECT CP_EMPCVE, CP_CONSEC1, CP_CAT, CP_TURNO, CP_UNI1, CP_CC1, CP_DP1, CP_UNI2, CP_CC2, "
                                              "CP_DP2, CP_MODIFICADO FROM [CAPTURA DE PRODUCCION] WHERE CP_SUPERVISOR = 3 "
                                              "ORDER BY CP_CONSEC1, CP_CONSEC2"));
    for (; !rs.eof(); rs.moveNext()) {
        QStringList f;
        for (int i = 0; i < 11; ++i) f << QString::number(rs.value(i).toDouble());
        guardadas << f.join(QLatin1Char('|'));
    }
    EXPECT_EQ(guardadas, (QStringList{QStringLiteral("10|1|4|1|5.5|1|1|1.25|1|1|1"), QStringLiteral("11|2|4|1|9|1|1|0|0|0|0"),
                                      QStringLiteral("11|3|4|1|2|1|1|0|0|0|1")}));
    w.close();
}

// The window shown and active on the test day, its lines listed.
bool muestraDia(PRO_CAPPROD& w)
{
    w.resize(1200, 800);
    w.show();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w) && kvtest::teclea(w.fecha(), QStringLiteral("10/03/2026"), Qt::Key_Tab)
           && QTest::qWaitFor([&w] { return w.grid()->Rows() == 3; });
}

// Line fila opened by Enter and its hours typed and left by Tab: the line stays open.
bool tecleaHoras(PRO_CAPPROD& w, long fila, const QString& horas)
{
    if (!kvtest::abreRenglon(w.grid(), fila)) return false;
    for (int i = 0; i < 12 && !kvtest::enFoco(w.editor(4)); ++i) QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
    if (!kvtest::enFoco(w.editor(4))) return false;
    kvtest::tecleaAqui(horas, Qt::Key_Tab);
    return w.grid()->isRowEdit();
}

// A line is saved as it is left; one still being typed when the clerk moves to another day by
// the bar is asked about and stored, never dropped without a word; a line already saved leaves
// nothing to ask when the day is typed.
TEST_P(Captura, ALineLeftOpenIsAskedAboutAndStored)
{
    NewModule::shared().gCnn = &cnn();
    const auto suelta = qScopeGuard([] { NewModule::shared().gCnn = nullptr; });
    const auto uni1 = [this](int emp) {
        return cnn().scalar(QStringLiteral("SELECT CP_UNI1 FROM [CAPTURA DE PRODUCCION] WHERE CP_EMPCVE = ?"), {emp}).toDouble();
    };
    // the bar's buttons that leave the day: Primero, Anterior, Siguiente, Último
    for (int boton : {5, 6, 7, 8}) {
        SCOPED_TRACE(boton);
        exec("DELETE FROM [CAPTURA DE PRODUCCION]");
        PRO_CAPPROD w;
        ASSERT_TRUE(muestraDia(w));
        nGrid* g = w.grid();
        // line 1 typed and left by Tab past its last box: saved, and nothing left to ask
        ASSERT_TRUE(tecleaHoras(w, 1, QStringLiteral("5.5")));
        for (int i = 0; i < 12 && g->isRowEdit(); ++i) QTest::keyClick(kvtest::foco(), Qt::Key_Tab);
        QTRY_VERIFY(!g->isRowEdit());
        EXPECT_DOUBLE_EQ(uni1(10), 5.5);
        EXPECT_FALSE(w.barra()->Modificado()) << "the line is saved: the bar has nothing to save";
        boxes().clear();
        ASSERT_TRUE(kvtest::teclea(w.fecha(), QStringLiteral("10/03/2026"), Qt::Key_Tab));
        QApplication::processEvents();
        EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(QLatin1Char('|')).toStdString();

        // line 2 typed and left open: the bar asks, and OK stores it
        ASSERT_TRUE(tecleaHoras(w, 2, QStringLiteral("3.25")));
        boxes().clear();
        QTest::mouseClick(w.barra(), Qt::LeftButton, {}, w.barra()->buttonRect(boton).center());
        QApplication::processEvents();
        EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("Desea actualizar Registro ?"));
        EXPECT_DOUBLE_EQ(uni1(11), 3.25);
        EXPECT_FALSE(g->isRowEdit());
        w.close();
    }
}

// A line still being typed when the clerk picks another supervisor is asked about: "Sí" stores
// it under the supervisor it was typed for, "No" gives it back; the other supervisor's lines are
// shown either way, with no line left open over them.
TEST_P(Captura, ALineLeftOpenWhenTheSupervisorChangesIsAskedAbout)
{
    NewModule::shared().gCnn = &cnn();
    const auto suelta = qScopeGuard([] { NewModule::shared().gCnn = nullptr; });
    const struct {
        int respuesta;
        double guardado;
    } casos[] = {{kv::vbYes, 3.25}, {kv::vbNo, 0}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.respuesta);
        exec("DELETE FROM [CAPTURA DE PRODUCCION]");
        PRO_CAPPROD w;
        ASSERT_TRUE(muestraDia(w));
        nGrid* g = w.grid();
        ASSERT_TRUE(tecleaHoras(w, 1, QStringLiteral("3.25")));
        const QString antes = w.supervisor()->Text().toString();
        boxes().clear();
        boxes().queue(caso.respuesta);
        ASSERT_TRUE(kvtest::teclea(w.supervisor(), QStringLiteral("ADMIN"), Qt::Key_Tab));
        ASSERT_NE(w.supervisor()->Text().toString(), antes) << "another supervisor was picked";
        EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("¿Desea actualizar registro?"));
        EXPECT_DOUBLE_EQ(cnn().scalar(QStringLiteral("SELECT SUM(CP_UNI1) FROM [CAPTURA DE PRODUCCION] WHERE CP_SUPERVISOR = 3 AND "
                                                     "CP_EMPCVE = 10")).toDouble(),
                         caso.guardado);
        EXPECT_FALSE(g->isRowEdit());
        EXPECT_FALSE(w.barra()->Modificado());
        w.close();
    }
}

TEST_P(Captura, WindowGridTakesTheHeightAndTheLinesFollowIt)
{
    PRO_CAPPROD w;
    QWidget* totales = w.total()->parentWidget();
    const auto enVentana = [&w](QWidget* c) { return QRect(c->mapTo(&w, QPoint(0, 0)), c->size()); };
    w.resize(1200, 700);
    const int alto = w.grid()->height(), yTurno = w.turno()->y(), yTotales = totales->y();
    w.resize(1200, 1000);
    EXPECT_EQ(w.grid()->height(), alto + 300);
    EXPECT_EQ(w.turno()->y(), yTurno + 300) << "the employee lines move down with the grid";
    EXPECT_EQ(totales->y(), yTotales + 300);
    const QRect g = enVentana(w.grid());
    EXPECT_EQ(totales->x(), g.x()) << "the totals line at the grid's left";
    EXPECT_EQ(totales->width(), g.width());
    EXPECT_GT(totales->y(), g.bottom());
    // Below the designed size nothing shrinks past its place.
    w.resize(100, 100);
    EXPECT_GT(w.grid()->height(), 0);
    EXPECT_LT(enVentana(w.grid()).bottom(), w.turno()->y());
}

KV_DB_TEST_SUITE(Captura);

} // namespace capturaProdTest
