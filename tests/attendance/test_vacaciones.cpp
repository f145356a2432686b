// The vacation capture without its window: seniority and entitlement lines, the checks of a
// typed row, saving and deleting (one transaction, rights, overlaps), re-marking, verification
// and the workbook import. After every write the day-row marks equal the stored vacations.
#include "HorasFixture.h"
#include "attendance/CapturaVacaciones.h"
#include "attendance/VentanaVacaciones.h"
#include "common/QtPrinters.h"
#include "common/LectoresExternos.h"
#include "core/Insta.h"
#include "core/Sql.h"
#include "core/XlsxWriter.h"
#include "core/tCatClasesLaborales.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/DiasConflicto.h"

#include <QMap>
#include <QTemporaryDir>

namespace CV = CapturaVacaciones;
using namespace kvtest;

namespace {

CV::Vacacion vac(QDate ini, QDate fin, double dias, int septimos = 0, std::array<double, 10> cat = {}, QDate pago = QDate())
{
    CV::Vacacion v;
    v.fecha = ini;
    v.ffin = fin;
    v.fpag = pago.isValid() ? pago : ini;
    v.dias = dias;
    v.septimos = septimos;
    v.cat = cat;
    return v;
}

} // namespace

// Seniority runs from the hire date (or an earlier seniority date) to the termination date or
// today; the days since the last anniversary count both ends.
TEST(VacacionesAntiguedad, SeniorityText)
{
    const QDate z = Sql::zeroDate();
    struct C { QDate alta, antig, baja, hoy; const char* want; };
    const C casos[] = {
        {QDate(2020, 3, 15), z, z, QDate(2024, 3, 10), "Antigüedad 3 años 362 días"},
        {QDate(2020, 3, 15), z, z, QDate(2024, 3, 15), "Antigüedad 4 años 1 día"},
        {QDate(2024, 3, 9), z, z, QDate(2024, 3, 10), "Antigüedad 2 días"},
        {QDate(2023, 3, 10), z, z, QDate(2024, 3, 10), "Antigüedad 1 año 1 día"},
        {QDate(2020, 3, 15), z, QDate(2021, 3, 20), QDate(2024, 3, 10), "Antigüedad 1 año 6 días"},  // to the termination
        {QDate(2020, 3, 15), QDate(2022, 1, 1), z, QDate(2024, 3, 10), "Antigüedad 3 años 362 días"}, // later: ignored
        {QDate(2020, 3, 15), QDate(2018, 3, 15), z, QDate(2024, 3, 15), "Antigüedad 6 años 1 día"},   // earlier: used
        {QDate(2020, 2, 29), z, z, QDate(2023, 3, 1), "Antigüedad 3 años 1 día"}, // 29 February falls on 1 March
        {z, z, z, QDate(2024, 3, 10), ""},
    };
    for (const C& c : casos)
        EXPECT_EQ(CV::textoAntiguedad(CV::calculaAntiguedad(c.alta, c.antig, c.baja, c.hoy)), QString::fromUtf8(c.want)) << c.want;
    EXPECT_EQ(CV::textoDerecho(6), QStringLiteral("Le corresponden 6 días de vacaciones."));
    EXPECT_EQ(CV::textoSaldo(7.5), QStringLiteral("Saldo actual: 7.5 días de vacaciones."));
}

// The checks while a row is typed, each with the row before and the value typed.
TEST(VacacionesChecks, TypedValues)
{
    CV::Ajustes a;
    a.periodoIni = QDate(2024, 7, 1);
    a.periodoFin = QDate(2024, 7, 15);
    const QList<CV::Vacacion> otras{vac(QDate(2024, 7, 10), QDate(2024, 7, 12), 3), vac(QDate(2024, 8, 1), QDate(2024, 8, 5), 5)};
    const QString sobrepasa = QStringLiteral("Está sobrepasando los días de vacaciones que indicó en la fecha inicial y final.");

    struct P { const char* caso; CV::Vacacion fila; QDate valor; bool rechazo; const char* texto; double dias; };
    const P primeros[] = {
        {"before the period", vac({}, {}, 0), QDate(2024, 6, 30), true,
         "No se permite capturar vacaciones con fecha de inicio menores a la fecha de inicio del período actual.", 0},
        {"far after the period: warned", vac({}, QDate(2024, 8, 7), 0), QDate(2024, 8, 6), false,
         "Está tratando de capturar una vacación con una fecha de aplicación mayor a la fecha final del período actual.", 2},
        {"same first day", vac({}, {}, 0), QDate(2024, 7, 10), true, "No puede capturar dos veces la misma fecha.", 0},
        {"inside another", vac({}, QDate(2024, 7, 13), 0), QDate(2024, 7, 11), true,
         "La fecha inicio está dentro de los días de vacación del día 10/07/2024. Por favor verifique.", 3},
        {"on another's last day", vac({}, {}, 0), QDate(2024, 7, 12), true,
         "La fecha de inicio coincide con la fecha final de la vacación capturada el día 10/07/2024. Por favor verifique.", 0},
        {"a span over another", vac({}, QDate(2024, 7, 14), 0), QDate(2024, 7, 8), true,
         "Las fechas se traslapan con la vacación capturada el día 10/07/2024. Por favor verifique.", 7},
        {"days from the span", vac({}, QDate(2024, 7, 9), 0, 1, {2}), QDate(2024, 7, 1), false, "", 6},
    };
    for (const P& p : primeros) {
        CV::Vacacion f = p.fila;
        const CV::Aviso r = CV::validarPrimerDia(a, otras, f, p.valor);
        EXPECT_EQ(r.rechazo, p.rechazo) << p.caso;
        EXPECT_EQ(r.texto, QString::fromUtf8(p.texto)) << p.caso;
        EXPECT_DOUBLE_EQ(f.dias, p.dias) << p.caso;
        // An empty pay date takes the first day, also when the day is inside another vacation.
        const bool temprano = p.rechazo && QString::fromUtf8(p.texto).startsWith(QStringLiteral("No "));
        EXPECT_EQ(f.fpag, temprano ? QDate() : p.valor) << p.caso;
    }

    // Last day, seventh days and category days: the days proper never go below 0.
    CV::Vacacion f = vac(QDate(2024, 7, 1), QDate(2024, 7, 5), 5);
    EXPECT_EQ(CV::validarUltimoDia(a, otras, f, QDate(2024, 6, 30)).texto,
              QStringLiteral("La fecha de fin de las vacaciones es menor a la fecha inicial. Por favor verifique."));
    EXPECT_TRUE(CV::validarUltimoDia(a, otras, f, QDate(2024, 7, 10)).rechazo); // would cover the 10th
    EXPECT_FALSE(CV::validarUltimoDia(a, otras, f, QDate(2024, 7, 9)).rechazo);
    EXPECT_DOUBLE_EQ(f.dias, 9);
    EXPECT_FALSE(CV::validarSeptimos(a, f, 1).rechazo);
    EXPECT_FALSE(CV::validarCategoria(a, f, 1, 2).rechazo);
    EXPECT_DOUBLE_EQ(f.dias, 6); // 9 - 1 - 2
    const CV::Aviso mucho = CV::validarCategoria(a, f, 2, 7);
    EXPECT_TRUE(mucho.rechazo);
    EXPECT_EQ(mucho.texto, sobrepasa);
    EXPECT_DOUBLE_EQ(f.dias, 6);
    EXPECT_DOUBLE_EQ(f.cat[1], 0);
    EXPECT_FALSE(CV::validarCategoria(a, f, 2, 6).rechazo);
    EXPECT_DOUBLE_EQ(f.dias, 0);
    EXPECT_TRUE(CV::validarUltimoDia(a, otras, f, QDate(2024, 7, 8)).rechazo); // shorter than the days given
    EXPECT_TRUE(CV::validarSeptimos(a, f, 9).rechazo);
    CV::Ajustes e5 = a;
    e5.edicion5 = true;
    CV::Vacacion g = vac(QDate(2024, 7, 1), QDate(2024, 7, 5), 5);
    EXPECT_FALSE(CV::validarSeptimos(e5, g, 5).rechazo);
    EXPECT_DOUBLE_EQ(g.dias, 0);
    EXPECT_TRUE(CV::validarSeptimos(a, g, 5).rechazo);

    // Pay date: the first day unless the company pays apart; within the period rules.
    CV::Vacacion h = vac(QDate(2024, 7, 3), QDate(2024, 7, 5), 3);
    const CV::Aviso otroDia = CV::validarPago(a, h, QDate(2024, 7, 4));
    EXPECT_TRUE(otroDia.rechazo);
    // It names where the company pays apart: "Pagar vacaciones completas".
    EXPECT_EQ(otroDia.texto, QStringLiteral("La fecha de pago no puede ser diferente a la fecha de disfrute de las vacaciones cuando no "
                                            "se están pagando todas las vacaciones en un período. Menú Variables >> Parámetros del "
                                            "sistema, Vacaciones."));
    EXPECT_TRUE(CV::validarPago(a, h, QDate()).rechazo);
    CV::Ajustes libre = a;
    libre.pagoLibre = true;
    EXPECT_FALSE(CV::validarPago(libre, h, QDate(2024, 7, 4)).rechazo);
    EXPECT_TRUE(CV::validarPago(libre, h, QDate(2024, 6, 1)).rechazo);
    libre.libreDePeriodo = true;
    const CV::Aviso sinPeriodo = CV::validarPago(libre, h, QDate(2021, 1, 4));
    EXPECT_FALSE(sinPeriodo.rechazo);
    EXPECT_TRUE(sinPeriodo.texto.isEmpty());
    EXPECT_EQ(h.fpag, QDate(2021, 1, 4));
}

class VacacionesCaptura : public HorasTest {
protected:
    void SetUp() override
    {
        HorasTest::SetUp();
        if (IsSkipped()) return;
        usuariosConDerechos(cnn());
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        empleado(10, "NNOMI=1");
        empleado(20, "NNOMI=2");
    }
    void TearDown() override
    {
        Usuario().USUARIO_CLOSE();
        HorasTest::TearDown();
    }
    // The marks the stored vacations call for, against the day rows' marks.
    void marcasIgualesAGuardadas(long emp)
    {
        QMap<QDate, QPair<int, int>> quiero;
        for (const CV::Vacacion& v : CV::cargar(emp)) {
            const auto d = v.paraMarcar(emp);
            for (QDate f = v.fecha; f <= v.ffin; f = f.addDays(1)) quiero[f].first = RutinasAsistencia::marcaDia(d, f, RutinasAsistencia::ReglaMarcas::Categorias);
            quiero[v.fpag].second = 1;
        }
        QMap<QDate, QPair<int, int>> hay;
        nRecordset rs = cnn().open(QStringLiteral("SELECT REG_FCH, REG_ESVAC, REG_PAGVAC FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? "
                                                  "AND (REG_ESVAC <> 0 OR REG_PAGVAC <> 0)"),
                                   {qlonglong(emp)});
        for (; !rs.eof(); rs.moveNext())
            hay.insert(rs.toDate(QStringLiteral("REG_FCH")), {int(rs.toLong(QStringLiteral("REG_ESVAC"))), int(rs.toLong(QStringLiteral("REG_PAGVAC")))});
        EXPECT_EQ(hay, quiero);
        EXPECT_TRUE(CV::verificar(2000).isEmpty());
    }
    long auditoria(int tipo)
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_TipoMov = %1").arg(tipo));
    }
};

// A new vacation is stored, logged, audited as captured and marked; a change replaces it in
// one step, audited field by field; a change that fails keeps the stored vacation and its marks.
TEST_P(VacacionesCaptura, SaveReplacesInOneTransaction)
{
    QString error;
    const CV::Vacacion v1 = vac(QDate(2024, 7, 1), QDate(2024, 7, 10), 7, 1, {2});
    ASSERT_TRUE(CV::grabar(10, nullptr, v1, error)) << error.toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE Tipo = 12 AND INFO4 = 10")), 1);
    EXPECT_EQ(auditoria(49), 1);
    marcasIgualesAGuardadas(10);

    CV::Vacacion v2 = v1;
    v2.fecha = QDate(2024, 7, 2);
    v2.fpag = v2.fecha;
    v2.ffin = QDate(2024, 7, 12);
    v2.dias = 8;
    ASSERT_TRUE(CV::grabar(10, &v1, v2, error)) << error.toStdString();
    const auto guardadas = CV::cargar(10);
    ASSERT_EQ(guardadas.size(), 1);
    EXPECT_EQ(guardadas[0].fecha, QDate(2024, 7, 2));
    EXPECT_EQ(auditoria(41), 2);
    EXPECT_EQ(auditoria(42), 1);
    EXPECT_EQ(auditoria(43), 1);
    EXPECT_EQ(auditoria(45), 0);
    marcasIgualesAGuardadas(10);

    if (GetParam() != Engine::Sqlite) return; // a trigger makes the next insert fail
    exec(QStringLiteral("CREATE TRIGGER NO_VAC BEFORE INSERT ON [REGISTRO DE VACACIONES] BEGIN SELECT RAISE(FAIL, 'no'); END"));
    CV::Vacacion v3 = v2;
    v3.ffin = QDate(2024, 7, 20);
    v3.dias = 16;
    boxes().queue(kv::vbCancel);
    EXPECT_FALSE(CV::grabar(10, &v2, v3, error));
    const auto siguen = CV::cargar(10);
    ASSERT_EQ(siguen.size(), 1);
    EXPECT_EQ(siguen[0].ffin, QDate(2024, 7, 12));
    marcasIgualesAGuardadas(10);
}

// Refused saves write nothing: no payroll access, a span over a stored vacation of any year, a
// repeated first day, more days than the span.
TEST_P(VacacionesCaptura, RefusedSavesWriteNothing)
{
    QString error;
    ASSERT_TRUE(CV::grabar(10, nullptr, vac(QDate(2023, 12, 28), QDate(2024, 1, 3), 7), error));
    ASSERT_TRUE(CV::grabar(20, nullptr, vac(QDate(2024, 3, 4), QDate(2024, 3, 5), 2), error));
    struct C { const char* caso; long emp; CV::Vacacion v; bool soloAnio; const char* error; };
    const C casos[] = {
        {"covers the stored one", 10, vac(QDate(2023, 12, 20), QDate(2024, 1, 10), 22), false,
         "Las fechas se traslapan con la vacación capturada el día 28/12/2023. Por favor verifique."},
        {"starts inside it", 10, vac(QDate(2024, 1, 3), QDate(2024, 1, 5), 3), false,
         "Las fechas se traslapan con la vacación capturada el día 28/12/2023. Por favor verifique."},
        {"same first day", 10, vac(QDate(2023, 12, 28), QDate(2023, 12, 28), 1), true,
         "Está fecha ya ha sido registrada.\nPor favor desactive la opción 'Mostrar sólo año actual' y verifique."},
        {"more days than the span", 10, vac(QDate(2024, 5, 1), QDate(2024, 5, 3), 2, 1, {1}), false,
         "Está sobrepasando los días de vacaciones que indicó en la fecha inicial y final."},
        {"negative days", 10, vac(QDate(2024, 5, 1), QDate(2024, 5, 3), -1, 1, {3}), false,
         "Está sobrepasando los días de vacaciones que indicó en la fecha inicial y final."},
        {"last day before first", 10, vac(QDate(2024, 5, 3), QDate(2024, 5, 1), 0), false,
         "La fecha de fin de las vacaciones es menor a la fecha inicial. Por favor verifique."},
    };
    for (const C& c : casos) {
        EXPECT_FALSE(CV::grabar(c.emp, nullptr, c.v, error, c.soloAnio)) << c.caso;
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.caso;
    }
    // User 3 handles payroll 1 only: employee 20 (payroll 2) can be neither saved, deleted nor re-marked.
    Usuario().USUARIO_CLOSE();
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3));
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NCCTO = 1, NDEP = 1"));
    const QString sinPermiso = QStringLiteral("No tiene permisos para modificar datos de este empleado.");
    const CV::Vacacion guardada = CV::cargar(20).value(0);
    EXPECT_FALSE(CV::grabar(20, nullptr, vac(QDate(2024, 6, 3), QDate(2024, 6, 4), 2), error));
    EXPECT_EQ(error, sinPermiso);
    EXPECT_FALSE(CV::grabar(20, &guardada, vac(QDate(2024, 6, 3), QDate(2024, 6, 4), 2), error));
    EXPECT_FALSE(CV::borrar(20, guardada, error));
    EXPECT_EQ(error, sinPermiso);
    EXPECT_FALSE(CV::reprocesar(20, error));
    EXPECT_EQ(error, sinPermiso);
    CV::Empleado e;
    EXPECT_TRUE(CV::leerEmpleado(20, e)); // still shown
    EXPECT_TRUE(CV::grabar(10, nullptr, vac(QDate(2024, 6, 3), QDate(2024, 6, 4), 2), error)) << error.toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO DE VACACIONES]")), 3);
    EXPECT_EQ(CV::cargar(20).value(0).ffin, QDate(2024, 3, 5));
    marcasIgualesAGuardadas(10);
    marcasIgualesAGuardadas(20);
}

// Deleting clears the vacation's own marks and keeps those of another vacation paid the same
// day; re-marking restores marks lost or left over, for every vacation of any year.
TEST_P(VacacionesCaptura, DeleteAndRemark)
{
    QString error;
    const CV::Vacacion a = vac(QDate(2022, 7, 4), QDate(2022, 7, 6), 3, 0, {}, QDate(2022, 7, 8));
    const CV::Vacacion b = vac(QDate(2022, 7, 8), QDate(2022, 7, 9), 2);
    ASSERT_TRUE(CV::grabar(10, nullptr, a, error));
    ASSERT_TRUE(CV::grabar(10, nullptr, b, error));
    ASSERT_TRUE(CV::grabar(10, nullptr, vac(QDate(2024, 2, 5), QDate(2024, 2, 6), 1, 0, {1}), error));
    marcasIgualesAGuardadas(10);
    ASSERT_TRUE(CV::borrar(10, a, error));
    EXPECT_EQ(CV::cargar(10).size(), 2);
    marcasIgualesAGuardadas(10);

    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ESVAC = 0 WHERE REG_FCH = %1").arg(Sql::sqlDate(QDate(2022, 7, 9))));
    exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, Reg_esVac) VALUES (%1, 10, 1)").arg(Sql::sqlDate(QDate(2024, 2, 7))));
    const QStringList errores = CV::verificar(2022);
    ASSERT_EQ(errores.size(), 2);
    EXPECT_EQ(errores[0], QStringLiteral("El empleado 10 Tiene un error en las vacaciones capturadas el día 08/07/2022 al parecer tiene "
                                         "vacaciones de menos en el la captura de movimientos"));
    EXPECT_EQ(errores[1], QStringLiteral("El empleado 10 Tiene un error en las vacaciones capturadas el día 05/02/2024 al parecer tiene "
                                         "vacaciones de más en la captura de movimientos"));
    int vistos = 0;
    CV::verificar(2022, [&](const QString&) { return ++vistos < 1; });
    EXPECT_EQ(vistos, 1); // stopped at the first
    // The message window: ticking "do not show again" on the first message ends the run.
    boxes().clear();
    boxes().queue(kv::vbNoMostrar);
    EXPECT_EQ(CV::verificar(2022, CV::avisoVerificacion()).size(), 1);
    EXPECT_EQ(boxes().prompts(), QStringList{errores[0]});
    boxes().clear();
    EXPECT_EQ(CV::verificar(2022, CV::avisoVerificacion()).size(), 2);
    EXPECT_EQ(boxes().prompts().size(), 2);
    ASSERT_TRUE(CV::reprocesar(10, error));
    marcasIgualesAGuardadas(10);
}

// The workbook import: unknown employees and repeated vacations are reported and skipped, the
// rows around them stored and marked; the count holds only what was stored.
TEST_P(VacacionesCaptura, ImportFromWorkbook)
{
    QString error;
    ASSERT_TRUE(CV::grabar(10, nullptr, vac(QDate(2024, 9, 2), QDate(2024, 9, 3), 2), error));
    QTemporaryDir dir;
    const QString libro = dir.filePath(QStringLiteral("vac.xlsx"));
    {
        XlsxWriter w(libro);
        ASSERT_TRUE(w.addSheet());
        const QVariantList filas[] = {
            {QStringLiteral("Empleado"), QStringLiteral("Inicio"), QStringLiteral("Fin"), QStringLiteral("7mo")},
            {10, QDate(2024, 5, 6), QDate(2024, 5, 10), 1, 4},
            {99, QDate(2024, 5, 6), QDate(2024, 5, 7), 0, 2},
            {10, QDate(2024, 9, 2), QDate(2024, 9, 2), 0, 1},
            {20, QDate(2024, 6, 3), QDate(2024, 6, 5), 0, 1, 2},
            {QString(), QDate(2024, 6, 3), QDate(2024, 6, 5), 0, 3},
            {20, QDate(2024, 8, 3), QDate(2024, 8, 5), 0, 3},
        };
        int r = 1;
        for (const QVariantList& f : filas) {
            for (int c = 0; c < f.size(); ++c) ASSERT_TRUE(w.setCell(r, c + 1, f[c]));
            ++r;
        }
        ASSERT_TRUE(w.save());
    }
    const CV::Importacion imp = CV::importar(libro);
    EXPECT_TRUE(imp.error.isEmpty()) << imp.error.toStdString();
    EXPECT_EQ(imp.importados, 2);
    EXPECT_EQ(imp.avisos, QStringList{QStringLiteral("Empleado: 99 no se encontró.")});
    EXPECT_EQ(imp.duplicados, QStringList{QStringLiteral("Hay una vacación duplicada, empleado 10 el día 02/09/2024")});
    EXPECT_EQ(imp.filas, (QList<int>{2, 5})); // the rows the closing message names
    const CV::Vacacion i = CV::cargar(10).value(0);
    EXPECT_EQ(i.fecha, QDate(2024, 5, 6));
    EXPECT_DOUBLE_EQ(i.dias, 0);
    EXPECT_EQ(i.septimos, 1);
    EXPECT_DOUBLE_EQ(i.cat[0], 4);
    EXPECT_EQ(contar(QStringLiteral("SELECT SUM(REG_ESVAC) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 10 AND REG_FCH BETWEEN %1 AND %2")
                         .arg(Sql::sqlDate(QDate(2024, 5, 6)), Sql::sqlDate(QDate(2024, 5, 10)))),
              9); // 1, 2, 2, 2, 2
    EXPECT_EQ(CV::cargar(20).size(), 1); // the empty employee number ended the sheet
    marcasIgualesAGuardadas(10);
    marcasIgualesAGuardadas(20);
}

// Formulas as openpyxl writes them, without results: worked out when simple; another refuses the
// book naming its cell, as a bad date does, before any row is stored.
TEST_P(VacacionesCaptura, AFormulaWithoutAResultIsWorkedOutOrStopsTheImport)
{
    QTemporaryDir dir;
    const QString libro = dir.filePath(QStringLiteral("vac.xlsx"));
    const QString fecha = QStringLiteral("dd/mm/yyyy");
    QString error;
    QList<kvtest::CeldaOpenpyxl> celdas{
        {"A1", "Empleado", {}}, {"A2", "=5*2", {}}, {"B2", "=DATE(2024,5,6)", fecha}, {"C2", "=B2+4", fecha}, {"D2", 1, {}},
        {"E2", "=2*2", {}}, {"A3", 20, {}}, {"B3", "=DATE(2024,6,3)", fecha}, {"C3", "=B3+2", fecha}, {"E3", "=TODAY()", {}},
    };
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(libro, {{"Vacaciones", celdas}}, &error)) << error.toStdString();
    CV::Importacion imp = CV::importar(libro);
    EXPECT_EQ(imp.error, "La celda E3 de la hoja Vacaciones tiene una fórmula sin resultado guardado, porque el programa que hizo el libro no calcula sus fórmulas: abra el libro en una hoja de cálculo y guárdelo desde ahí, que así guarda sus resultados.");
    EXPECT_EQ(imp.importados, 0);
    EXPECT_TRUE(CV::cargar(10).isEmpty());
    celdas.last().valor = 1;
    ASSERT_TRUE(kvtest::escribeConOpenpyxl(libro, {{"Vacaciones", celdas}}, &error)) << error.toStdString();
    imp = CV::importar(libro);
    EXPECT_EQ(imp.importados, 2);
    const CV::Vacacion v = CV::cargar(10).value(0);
    EXPECT_EQ(v.fecha, QDate(2024, 5, 6));
    EXPECT_EQ(v.ffin, QDate(2024, 5, 10));
    EXPECT_DOUBLE_EQ(v.cat[0], 4);
}

// A 0 in a date cell (XlsxWriter writes 31/12/1899 so) is no date: the book is refused naming the
// cell, instead of storing a vacation of 1899. On its last row, the company is left as it was.
TEST_P(VacacionesCaptura, AZeroInADateCellStopsTheImportAtItsRow)
{
    QTemporaryDir dir;
    const QString libro = dir.filePath(QStringLiteral("vac.xlsx"));
    {
        XlsxWriter w(libro);
        ASSERT_TRUE(w.addSheet());
        const QVariantList filas[] = {
            {QStringLiteral("Empleado"), QStringLiteral("Inicio"), QStringLiteral("Fin")},
            {10, QDate(2024, 5, 6), QDate(2024, 5, 7), 0, 2},
            {20, QDate(1899, 12, 31), QDate(2024, 6, 5), 0, 1},
        };
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < filas[r].size(); ++c) ASSERT_TRUE(w.setCell(r + 1, c + 1, filas[r][c]));
        ASSERT_TRUE(w.save());
    }
    const QByteArray antes = db().estado();
    const CV::Importacion imp = CV::importar(libro);
    EXPECT_EQ(imp.error, "La celda B3 de la hoja Hoja1 debe tener una fecha y tiene el número 0: corríjala y vuelva a importar el libro.");
    EXPECT_EQ(imp.importados, 0);
    EXPECT_EQ(db().estado(), antes);
}

// A logical value, an error or a word where a number goes (the employee, the seventh days, the
// days of each class) stops the import naming the cell: never read as 0, nor TRUE as 1.
TEST_P(VacacionesCaptura, ACellOfTheWrongKindStopsTheImportNamingIt)
{
    struct Caso { int columna; QVariant valor; QString celda; };
    const Caso casos[] = {
        {5, true, "E2 de la hoja Hoja1 debe tener un número y tiene el valor lógico VERDADERO"},
        {5, QStringLiteral("#N/A"), "E2 de la hoja Hoja1 debe tener un número y tiene el error #N/A"},
        {4, QStringLiteral("uno"), "D2 de la hoja Hoja1 debe tener un número y tiene el texto \"uno\""},
        {1, QStringLiteral("#REF!"), "A2 de la hoja Hoja1 debe tener un número de empleado (entero, mayor que 0) y tiene el error #REF!"},
        {1, 10.4, "A2 de la hoja Hoja1 debe tener un número de empleado (entero, mayor que 0) y tiene el número 10.4"},
        {3, false, "C2 de la hoja Hoja1 debe tener una fecha y tiene el valor lógico FALSO"},
    };
    QTemporaryDir dir;
    for (const Caso& c : casos) {
        const QString libro = dir.filePath(QStringLiteral("vac.xlsx"));
        QVariantList fila{10, QDate(2024, 5, 6), QDate(2024, 5, 7), 0, 2};
        fila[c.columna - 1] = c.valor;
        {
            XlsxWriter w(libro);
            ASSERT_TRUE(w.addSheet());
            for (int k = 0; k < fila.size(); ++k) ASSERT_TRUE(w.setCell(2, k + 1, fila[k]));
            ASSERT_TRUE(w.save());
        }
        const CV::Importacion imp = CV::importar(libro);
        EXPECT_EQ(imp.error, "La celda " + c.celda + ": corríjala y vuelva a importar el libro.");
        EXPECT_EQ(imp.importados, 0);
        EXPECT_TRUE(CV::cargar(10).isEmpty()) << c.celda.toStdString();
    }
}

// A "Total" line under the rows ends the data as an empty employee does: the rows are imported
// and the import ends without error. Digits parted by blanks ("2 3") are no number: the import
// stops naming the cell and writes nothing of its row.
TEST_P(VacacionesCaptura, ATotalLineEndsTheDataAndDigitsPartedByBlanksAreRefused)
{
    QTemporaryDir dir;
    const QString libro = dir.filePath(QStringLiteral("vac.xlsx"));
    const auto escribe = [&](const QList<QVariantList>& filas) {
        XlsxWriter w(libro);
        ASSERT_TRUE(w.addSheet());
        int r = 1;
        for (const QVariantList& f : filas) {
            for (int c = 0; c < f.size(); ++c) ASSERT_TRUE(w.setCell(r, c + 1, f[c]));
            ++r;
        }
        ASSERT_TRUE(w.save());
    };
    const QVariantList titulos{QStringLiteral("Empleado"), QStringLiteral("Inicio"), QStringLiteral("Fin"), QStringLiteral("7mo")};
    escribe({titulos, {10, QDate(2024, 5, 6), QDate(2024, 5, 7), 0, 2}, {20, QDate(2024, 6, 3), QDate(2024, 6, 5), 0, 3},
             {QStringLiteral("Total"), QVariant(), QVariant(), 0, 5}});
    CV::Importacion imp = CV::importar(libro);
    EXPECT_TRUE(imp.error.isEmpty()) << imp.error.toStdString();
    EXPECT_EQ(imp.importados, 2);
    EXPECT_EQ(CV::cargar(20).size(), 1);

    for (const auto& [fila, celda] : {std::pair{QVariantList{10, QDate(2024, 7, 1), QDate(2024, 7, 2), 0, QStringLiteral("2 3")},
                                                QStringLiteral("E2 de la hoja Hoja1 debe tener un número y tiene el texto \"2 3\"")},
                                      std::pair{QVariantList{QStringLiteral("1 0"), QDate(2024, 7, 1), QDate(2024, 7, 2), 0, 2},
                                                QStringLiteral("A2 de la hoja Hoja1 debe tener un número de empleado (entero, mayor que 0) y tiene "
                                                               "el texto \"1 0\"")}}) {
        escribe({titulos, fila});
        imp = CV::importar(libro);
        EXPECT_EQ(imp.error, "La celda " + celda + ": corríjala y vuelva a importar el libro.");
        EXPECT_EQ(imp.importados, 0);
        EXPECT_EQ(CV::cargar(10).size(), 1) << celda.toStdString(); // May's alone
    }
}

// What a sheet import did and did not, told in one closing message: the first rows not imported,
// how many more, and what stopped it.
TEST_P(VacacionesCaptura, AnImportIsToldInOneMessage)
{
    QStringList avisos;
    for (int e = 91; e <= 97; ++e) avisos << QStringLiteral("Empleado: %1 no se encontró.").arg(e);
    boxes().clear();
    kv::attendance::cierreImportacion(2, avisos, QStringLiteral("La celda E9 de la hoja Hoja1 debe tener un número"));
    kv::attendance::cierreImportacion(3, {}, QString(), {2, 3, 5});
    kv::attendance::cierreImportacion(0, {}, QStringLiteral("La celda B3 de la hoja Hoja1 debe tener una fecha"));
    EXPECT_EQ(boxes().prompts(), (QStringList{
        "Proceso terminado, se importaron 2 registros.\n\nNo se importaron 7 renglones:\nEmpleado: 91 no se encontró.\n"
        "Empleado: 92 no se encontró.\nEmpleado: 93 no se encontró.\nEmpleado: 94 no se encontró.\nEmpleado: 95 no se encontró.\n"
        "... y 2 más.\n\nLa celda E9 de la hoja Hoja1 debe tener un número",
        "Proceso terminado, se importaron 3 registros.\n\nSe importaron los renglones 2, 3 y 5.",
        "No se importó ningún registro.\n\nLa celda B3 de la hoja Hoja1 debe tener una fecha",
    }));
}

// After a save the days where the vacation meets another incidence are handed to the check.
TEST_P(VacacionesCaptura, SaveLeadsToTheConflictingDays)
{
    QString error;
    exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, Reg_esInc) VALUES (%1, 10, 1)").arg(Sql::sqlDate(QDate(2024, 4, 2))));
    ASSERT_TRUE(CV::grabar(10, nullptr, vac(QDate(2024, 4, 1), QDate(2024, 4, 3), 3), error));
    QList<DiasConflicto::Fila> vistas;
    DiasConflicto::setPresentador([&](const QList<DiasConflicto::Fila>& f) { vistas = f; });
    CV::revisarIncidencias(10);
    DiasConflicto::setPresentador({});
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_EQ(vistas[0].fecha, QDate(2024, 4, 2));
}

KV_DB_TEST_SUITE(VacacionesCaptura);
