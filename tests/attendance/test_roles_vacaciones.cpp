// Vacation rosters: end dates around rest weekdays and holidays, the roster catalogue, the
// employees' roster periods and their day-row marks, the run over every active employee and the
// conversion of the three-slot layout.
#include "HorasFixture.h"
#include "attendance/CapturaVacaciones.h"
#include "attendance/PRO_VACROLES2.h"
#include "attendance/RolesVacaciones.h"
#include "attendance/VAC_INDICACIONES.h"
#include "attendance/VAR_ROLESVAC.h"
#include "controls/nBarra.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/mFormas.h"
#include "core/sPrinter.h"
#include "core/tCatClasesLaborales.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "controls/nCheck.h"
#include "engine/VA_GENDIAS.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <QRegularExpression>
#include <QTemporaryDir>

namespace RV = RolesVacaciones;
using namespace kvtest;

namespace {

RV::Calendario rolesCalendario(const QString& descansos, const QList<QDate>& festivos)
{
    RV::Calendario c;
    c.descansos = descansos;
    c.desde = QDate(2025, 1, 1);
    c.hasta = QDate(2026, 1, 31);
    c.festivos.assign(size_t(c.desde.daysTo(c.hasta) + 1), false);
    for (const QDate& f : festivos) c.festivos[size_t(c.desde.daysTo(f))] = true;
    return c;
}

RV::Periodo rolesPeriodo(int anio, int clave, int rol, int tipo = 1, int complemento = 2, int estatus = 0)
{
    RV::Periodo p;
    p.anio = anio;
    p.clave = clave;
    p.rol = rol;
    p.tipo = tipo;
    p.complemento = complemento;
    p.estatus = estatus;
    return p;
}

} // namespace

// The count starts on the start date, skips rest weekdays and holidays (a holiday on a rest day
// once), and gives no date for no days, a week of rest days or a count past the holidays read.
TEST(RolesTermino, EndDates)
{
    const QDate lunes(2025, 3, 3);
    struct C { const char* caso; QString descansos; QList<QDate> festivos; QDate inicio; int dias; QDate quiero; };
    const C casos[] = {
        {"ten days from a Monday", "NNNNNSS", {}, lunes, 10, QDate(2025, 3, 14)},
        {"with five complement days", "NNNNNSS", {}, lunes, 15, QDate(2025, 3, 21)},
        {"a Saturday start is not counted", "NNNNNSS", {}, QDate(2025, 3, 1), 1, lunes},
        {"a holiday is skipped", "NNNNNSS", {QDate(2025, 3, 5)}, lunes, 3, QDate(2025, 3, 6)},
        {"a holiday on a rest day once", "NNNNNSS", {QDate(2025, 3, 8)}, lunes, 10, QDate(2025, 3, 14)},
        {"a holiday start", "NNNNNSS", {lunes}, lunes, 1, QDate(2025, 3, 4)},
        {"Sunday rest only", "NNNNNNS", {}, lunes, 6, QDate(2025, 3, 8)},
        {"no days", "NNNNNSS", {}, lunes, 0, QDate()},
        {"every day rests", "SSSSSSS", {}, lunes, 3, QDate()},
        {"past 31 January", "NNNNNSS", {}, QDate(2026, 1, 20), 15, QDate()},
        {"ends on 31 January", "NNNNNNN", {}, QDate(2026, 1, 30), 2, QDate(2026, 1, 31)},
    };
    for (const C& c : casos)
        EXPECT_EQ(rolesCalendario(c.descansos, c.festivos).termino(c.inicio, c.dias), c.quiero) << c.caso;

    // Bands to end-date columns: annual band 6 serves 6 years and more, so it fills 7..11 too.
    EXPECT_EQ(RV::columnasDeBanda(true, 1), (QList<int>{1, 2}));
    EXPECT_EQ(RV::columnasDeBanda(true, 5), (QList<int>{9, 10}));
    EXPECT_EQ(RV::columnasDeBanda(true, 6), (QList<int>{11}));
    EXPECT_EQ(RV::columnasDeBanda(false, 3), (QList<int>{3}));
    EXPECT_EQ(RV::columnasDeBanda(false, 6), (QList<int>{6, 7, 8, 9, 10, 11}));

    struct A { int anio; const char* error; };
    const A anios[] = {{0, "Favor de indicar el año vacacional."}, {1, "El valor del año debe ser de 4 dígitos."},
                       {999, "El valor del año debe ser de 4 dígitos."}, {10000, "El valor del año debe ser de 4 dígitos."},
                       {-2025, "El valor del año debe ser de 4 dígitos."}, {1000, ""}, {2025, ""}};
    for (const A& a : anios) EXPECT_EQ(RV::validarAnio(a.anio), QString::fromUtf8(a.error)) << a.anio;
}

// Every band of a roster, both kinds, with and without complement days; a count that runs past
// the holidays read leaves the roster as it was.
TEST(RolesTermino, GenerateBands)
{
    const RV::Calendario cal = rolesCalendario(QStringLiteral("NNNNNSS"), {QDate(2025, 7, 9)});
    const std::array<int, 6> dias{6, 8, 10, 12, 14, 16};
    RV::Rol anual;
    anual.inicio = QDate(2025, 7, 7);
    anual.semestral = false;
    anual.complemento = 2;
    QString error;
    ASSERT_TRUE(RV::generarTermino(anual, dias, cal, error));
    const QDate fin6(2025, 7, 29), com6(2025, 7, 31);
    EXPECT_EQ(anual.fin[0], QDate(2025, 7, 15)); // 6 days, the 9th a holiday
    EXPECT_EQ(anual.finCom[0], QDate(2025, 7, 17));
    for (int c = 6; c <= 11; ++c) {
        EXPECT_EQ(anual.fin[size_t(c - 1)], fin6) << c;
        EXPECT_EQ(anual.finCom[size_t(c - 1)], com6) << c;
    }

    RV::Rol semestral = anual;
    semestral.semestral = true;
    semestral.complemento = 0;
    ASSERT_TRUE(RV::generarTermino(semestral, dias, cal, error));
    EXPECT_EQ(semestral.fin[0], semestral.fin[1]);
    EXPECT_EQ(semestral.fin[2], QDate(2025, 7, 17)); // band 2: 8 days
    EXPECT_EQ(semestral.fin[10], fin6);
    for (const QDate& c : semestral.finCom) EXPECT_FALSE(c.isValid());

    RV::Rol tarde = anual;
    tarde.inicio = QDate(2026, 1, 26);
    EXPECT_FALSE(RV::generarTermino(tarde, dias, cal, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(tarde.fin, anual.fin);
}

class RolesVacacionesTest : public HorasTest {
protected:
    void SetUp() override
    {
        HorasTest::SetUp();
        if (IsSkipped()) return;
        usuariosConDerechos(cnn());
        ASSERT_TRUE(Usuario().USUARIO_OPEN(1));
        // The user's current payroll year is 2024; the rosters are of 2025.
        ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IP_ANIO"), 2024));
        ConfigEmpresa().Leer(true);
        empleado(10, QStringLiteral("NNOMI=1;NCL=2"));
        empleado(20, QStringLiteral("NNOMI=2;NCL=2"));
        empleado(30, QStringLiteral("NNOMI=1;NCL=1"));
        empleado(40, QStringLiteral("NNOMI=1;NCL=2;NVIGENTE=0"));
        exec(QStringLiteral("INSERT INTO [INSTALACION DE CLASES LABORALES] (IDCLASE, ICLNOM, IPVDIAS1) VALUES "
                            "(2, 'Planta', '6         8         10        12        14        16')"));
        exec(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPFECI, IPFECF) VALUES (1, 30, 'Semana 30', 7, "
                            "%1, %2)")
                 .arg(Sql::sqlDate(QDate(2024, 7, 22)), Sql::sqlDate(QDate(2024, 7, 28))));
        exec(QStringLiteral("INSERT INTO [HISTORICO DE PERIODOS] (IPTIPO, IPYEAR, IPNO, IPNOM, IPMES, IPFECI, IPFECF) VALUES (1, 2025, 30, "
                            "'Semana 30', 7, %1, %2)")
                 .arg(Sql::sqlDate(kPago), Sql::sqlDate(QDate(2025, 7, 27))));
        exec(QStringLiteral("INSERT INTO [Catalogo Dias Festivos] (Fecha, Descripcion) VALUES (%1, 'Fiesta')").arg(Sql::sqlDate(QDate(2025, 7, 9))));

        // Roster 4 of 2025, weekly payroll, annual, for classes 2 and 1; paid in period 30.
        tCatClasesLaborales clases;
        ASSERT_TRUE(clases.Leer());
        const std::array<int, 6> dias = RV::diasPorBanda(clases, 2);
        ASSERT_EQ(dias, (std::array<int, 6>{6, 8, 10, 12, 14, 16}));
        const RV::Calendario cal = RV::Calendario::leer(2025, QStringLiteral("NNNNNSS"));
        QList<RV::Rol> roles;
        for (int clase : {2, 1}) {
            RV::Rol r;
            r.anio = 2025;
            r.tipo = 1;
            r.clase = clase;
            r.numero = 4;
            r.periodoPago = 30;
            r.inicio = QDate(2025, 7, 7);
            r.semestral = false;
            r.complemento = 2;
            QString error;
            ASSERT_TRUE(RV::generarTermino(r, dias, cal, error)) << error.toStdString();
            roles << r;
        }
        QString error;
        ASSERT_TRUE(RV::grabarRoles(roles, error)) << error.toStdString();
    }
    void TearDown() override
    {
        Usuario().USUARIO_CLOSE();
        HorasTest::TearDown();
    }
    // Dates of the employee's day rows carrying Reg_esVac = 1, and those carrying Reg_PagVac = 1.
    QList<QDate> marcas(long emp, const char* col)
    {
        QList<QDate> out;
        nRecordset rs = cnn().open(QStringLiteral("SELECT REG_FCH FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND %1 = 1 ORDER BY REG_FCH")
                                       .arg(QLatin1String(col)),
                                   {qlonglong(emp)});
        for (; !rs.eof(); rs.moveNext()) out << rs.toDate(QStringLiteral("REG_FCH"));
        return out;
    }
    static QList<QDate> dias(QDate de, QDate a)
    {
        QList<QDate> out;
        for (; de <= a; de = de.addDays(1)) out << de;
        return out;
    }
    static inline const QDate kPago{2025, 7, 21};
    static inline const QDate kIni{2025, 7, 7};
};

// The catalogue keeps the pay period of the roster year, fills the annual bands 7..11 from band
// 6, deletes a roster of one labour class only and refuses a year that is not of four digits.
TEST_P(RolesVacacionesTest, CatalogueSaveAndDelete)
{
    const QList<RV::Rol> leidos = RV::leerRoles(2025, 1, 2);
    ASSERT_EQ(leidos.size(), 1);
    EXPECT_EQ(leidos[0].periodoFecha, kPago);
    EXPECT_EQ(leidos[0].descansos, QStringLiteral("NNNNNSS"));
    EXPECT_FALSE(leidos[0].semestral);
    for (int c = 6; c <= 11; ++c) {
        EXPECT_EQ(leidos[0].fin[size_t(c - 1)], QDate(2025, 7, 29)) << c;
        EXPECT_EQ(leidos[0].finCom[size_t(c - 1)], QDate(2025, 7, 31)) << c;
    }
    EXPECT_EQ(RV::PeriodoRolNomina(4, 2, 1, 2025), std::optional<long>(30));
    EXPECT_EQ(RV::PeriodoRolNomina(4, 2, 2, 2025), std::nullopt);
    EXPECT_EQ(RV::PeriodoRolNomina(4, 2, 1, 2024), std::nullopt);

    ASSERT_TRUE(RV::borrarRol(2025, 1, 2, 4));
    EXPECT_TRUE(RV::leerRoles(2025, 1, 2).isEmpty());
    EXPECT_EQ(RV::leerRoles(2025, 1, 1).size(), 1);

    RV::Rol corto = leidos[0];
    RV::Rol malo = leidos[0];
    malo.anio = 999;
    QString error;
    EXPECT_FALSE(RV::grabarRoles({corto, malo}, error));
    EXPECT_EQ(error, QStringLiteral("El valor del año debe ser de 4 dígitos."));
    EXPECT_TRUE(RV::leerRoles(2025, 1, 2).isEmpty()); // nothing half-written

    // The catalogue's year has a key of its own: the last employee of the capture stays.
    RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CAPVAC"), QStringLiteral("10"));
    RV::guardarAnioCatalogo(2025);
    EXPECT_EQ(RV::anioCatalogo(), 2025);
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("PRO_CAPVAC")), QStringLiteral("10"));
}

// Saving an employee's periods: positions become consecutives, lines without a year are dropped,
// excluded periods and unknown rosters mark nothing, an employee with seven or more years gets
// the days of band 6, the pay day is of the roster year, and a vacation captured by hand in
// the year keeps its marks. A paid period unmarks the days of its range.
TEST_P(RolesVacacionesTest, AssignmentSaveMarks)
{
    QString error;
    CapturaVacaciones::Vacacion v;
    v.fecha = QDate(2025, 3, 3);
    v.ffin = QDate(2025, 3, 5);
    v.fpag = v.fecha;
    v.dias = 3;
    ASSERT_TRUE(CapturaVacaciones::grabar(10, nullptr, v, error)) << error.toStdString();
    exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, Reg_esVac) VALUES (%1, 10, 7, 0)")
             .arg(Sql::sqlDate(kIni)));

    const QList<RV::Periodo> lineas{rolesPeriodo(2025, 8, 4), rolesPeriodo(0, 3, 4), rolesPeriodo(2025, 1, 4, 1, 2, 3),
                                    rolesPeriodo(2025, 2, 99)};
    ASSERT_TRUE(RV::GrabarVacaciones(10, 2025, lineas, error)) << error.toStdString();
    const QList<RV::Periodo> guardados = RV::cargarPeriodos(10, 2025);
    ASSERT_EQ(guardados.size(), 3);
    EXPECT_EQ(guardados[0].consecutivo, 1);
    EXPECT_EQ(guardados[1].consecutivo, 3);
    EXPECT_EQ(guardados[2].consecutivo, 4);
    EXPECT_EQ(guardados[1].estatus, 3);
    EXPECT_EQ(guardados[0].usuario, 1);

    const QList<QDate> marzo = dias(v.fecha, v.ffin);
    EXPECT_EQ(marcas(10, "REG_ESVAC"), marzo + dias(kIni, QDate(2025, 7, 29)));
    EXPECT_EQ(marcas(10, "REG_PAGVAC"), (QList<QDate>{v.fecha, kPago}));
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT REG_TURNO FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 10 AND REG_FCH = %1")
                               .arg(Sql::sqlDate(kIni)))
                  .toInt(),
              7); // an existing day row is updated, not replaced
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT REG_TURNO FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 10 AND REG_FCH = %1")
                               .arg(Sql::sqlDate(kIni.addDays(1))))
                  .toInt(),
              0);

    // The complement and a paid period: the range grows to the complement date and loses its
    // vacation marks, the pay day keeps its own.
    ASSERT_TRUE(RV::GrabarVacaciones(10, 2025, {rolesPeriodo(2025, 8, 4, 2, 1)}, error));
    EXPECT_EQ(marcas(10, "REG_ESVAC"), marzo);
    EXPECT_EQ(marcas(10, "REG_PAGVAC"), (QList<QDate>{v.fecha, kPago}));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 10 AND REG_FCH = %1")
                         .arg(Sql::sqlDate(QDate(2025, 7, 31)))),
              1);
    EXPECT_TRUE(CapturaVacaciones::verificar(2025).isEmpty());

    // An empty list clears the year's roster marks and keeps the captured vacation.
    ASSERT_TRUE(RV::GrabarVacaciones(10, 2025, {}, error));
    EXPECT_TRUE(RV::cargarPeriodos(10, 2025).isEmpty());
    EXPECT_EQ(marcas(10, "REG_ESVAC"), marzo);
    EXPECT_EQ(marcas(10, "REG_PAGVAC"), QList<QDate>{v.fecha});
}

// Refused saves write nothing: no year chosen, a year not of four digits, an employee outside
// the user's payroll; a failed insert leaves the stored periods and their marks.
TEST_P(RolesVacacionesTest, RefusedSavesWriteNothing)
{
    QString error;
    ASSERT_TRUE(RV::GrabarVacaciones(20, 2025, {rolesPeriodo(2025, 3, 4)}, error)) << error.toStdString();
    // Employee 20 is of payroll 2 and roster 4 exists for payroll 1 only: any type serves.
    const QList<QDate> antes = marcas(20, "REG_ESVAC");
    ASSERT_EQ(antes, dias(kIni, QDate(2025, 7, 21)));
    struct C { const char* caso; int anio; const char* error; };
    const C casos[] = {{"no year", 0, "No se ha indicado el año de periodo vacacional"},
                       {"short year", 999, "El valor del año debe ser de 4 dígitos."}};
    for (const C& c : casos) {
        EXPECT_FALSE(RV::GrabarVacaciones(20, c.anio, {rolesPeriodo(c.anio, 3, 4)}, error)) << c.caso;
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.caso;
    }
    Usuario().USUARIO_CLOSE();
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3)); // payroll 1 only
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NCCTO = 1, NDEP = 1"));
    EXPECT_FALSE(RV::GrabarVacaciones(20, 2025, {}, error));
    EXPECT_EQ(error, QStringLiteral("No tiene permisos para modificar datos de este empleado."));
    EXPECT_EQ(RV::cargarPeriodos(20, 2025).size(), 1);
    EXPECT_EQ(marcas(20, "REG_ESVAC"), antes);
    EXPECT_TRUE(RV::GrabarVacaciones(10, 2025, {rolesPeriodo(2025, 1, 4)}, error)) << error.toStdString();

    if (GetParam() != Engine::Sqlite) return; // a trigger makes the next insert fail
    exec(QStringLiteral("CREATE TRIGGER NO_ROL BEFORE INSERT ON [REGISTRO DE ROLES VACACIONALES2] BEGIN SELECT RAISE(FAIL, 'no'); END"));
    boxes().queue(kv::vbCancel);
    EXPECT_FALSE(RV::GrabarVacaciones(10, 2025, {rolesPeriodo(2025, 3, 4)}, error));
    EXPECT_EQ(error, QStringLiteral("Registro duplicado. Revise número interno de control de periodos."));
    ASSERT_EQ(RV::cargarPeriodos(10, 2025).size(), 1);
    EXPECT_EQ(RV::cargarPeriodos(10, 2025)[0].clave, 1);
    EXPECT_EQ(marcas(10, "REG_ESVAC"), dias(kIni, QDate(2025, 7, 15)));
}

// "Reprocesar" marks every active employee, whatever his number; a roster paid in a period
// missing from the roster year stops that employee with the message and the run goes on.
TEST_P(RolesVacacionesTest, ReprocessEveryActiveEmployee)
{
    for (long e : {10L, 30L, 40L})
        exec(QStringLiteral("INSERT INTO [REGISTRO DE ROLES VACACIONALES2] (RolEmpCve, RolYear, RolPeriodos, PeriodoClave, PeriodoRol, "
                            "PeriodoTipo, RolEstatus) VALUES (%1, 2025, 1, 1, 4, 1, 1)")
                 .arg(e));
    EXPECT_EQ(RV::ReprocesarRolesTodos(2025), 3); // 10, 20 (no periods) and 30
    EXPECT_EQ(marcas(10, "REG_ESVAC"), dias(kIni, QDate(2025, 7, 15)));
    EXPECT_EQ(marcas(30, "REG_ESVAC"), dias(kIni, QDate(2025, 7, 15))); // class 1's roster
    EXPECT_EQ(marcas(30, "REG_PAGVAC"), QList<QDate>{kPago});
    EXPECT_TRUE(marcas(40, "REG_ESVAC").isEmpty());

    exec(QStringLiteral("UPDATE [ROLES DE VACACIONES] SET ROLPERIODOPAGO = 31 WHERE ROLCLASELABORAL = 2"));
    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET REG_ESVAC = 0, REG_PAGVAC = 0"));
    boxes().clear();
    EXPECT_EQ(RV::ReprocesarRolesTodos(2025), 2); // 20 and 30
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("No se encontró el periodo 31\r\nProceso cancelado.")));
    EXPECT_TRUE(marcas(10, "REG_ESVAC").isEmpty());
    EXPECT_EQ(marcas(30, "REG_ESVAC"), dias(kIni, QDate(2025, 7, 15)));
}

// The three-slot layout becomes one period per filled slot, numbered by its slot, active, with
// the pay period of the catalogue year; running it twice gives the same rows; an employee
// missing from the file gets pay period 0.
TEST_P(RolesVacacionesTest, ImportThreeSlots)
{
    exec(QStringLiteral("INSERT INTO [REGISTRO DE ROLES VACACIONALES] (ROLEmpCve, ROLYEAR, PeriodoClave1, PeriodoRol1, PeriodoTipo1, "
                        "PeriodoClave2, PeriodoClave3, PeriodoRol3, PeriodoTipo3, PeriodoComplemento3, RolTipoNomina) VALUES "
                        "(10, 2025, 2, 4, 1, 0, 8, 4, 2, 1, 1)"));
    exec(QStringLiteral("INSERT INTO [REGISTRO DE ROLES VACACIONALES] (ROLEmpCve, ROLYEAR, PeriodoClave1, PeriodoRol1, PeriodoTipo1, "
                        "RolTipoNomina) VALUES (99, 2025, 1, 4, 1, 1)"));
    for (int vez = 0; vez < 2; ++vez) {
        QString error;
        EXPECT_EQ(RV::ImportarRolesAnteriores(2025, error), 2) << error.toStdString();
        const QList<RV::Periodo> p = RV::cargarPeriodos(10, 2025);
        ASSERT_EQ(p.size(), 2);
        EXPECT_EQ(p[0].consecutivo, 1);
        EXPECT_EQ(p[1].consecutivo, 3);
        EXPECT_EQ(p[1].tipo, 2);
        EXPECT_EQ(p[1].complemento, 1);
        for (const RV::Periodo& x : p) {
            EXPECT_EQ(x.estatus, 1);
            EXPECT_EQ(x.comentario, QStringLiteral("Carga inicial desde Excel"));
            EXPECT_EQ(x.periodoPago, 30);
        }
        ASSERT_EQ(RV::cargarPeriodos(99, 2025).size(), 1);
        EXPECT_EQ(RV::cargarPeriodos(99, 2025)[0].periodoPago, 0);
        // Slot 1 enjoyed to band 2's end, slot 3 paid over the complement range to 31 July: the
        // paid one is marked last, in slot order.
        EXPECT_TRUE(marcas(10, "REG_ESVAC").isEmpty());
        EXPECT_EQ(marcas(10, "REG_PAGVAC"), QList<QDate>{kPago});
        EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 10")), 25);
    }
}

// The printed table: its headers, one line per roster with the start and each band's last day,
// and the complement section except for labour class 5.
TEST_P(RolesVacacionesTest, PrintedTable)
{
    sPrinter::setPreviewHandler([](sPrinter&) {});
    QTemporaryDir dir;
    auto imprimir = [&](int clase, const QString& nombre) {
        sPrinter p;
        RV::Reporte(p, 2025, 1, clase, QStringLiteral("Semanal"), nombre);
        const QString f = kvtest::guardarReporte(dir, QStringLiteral("roles-vacaciones-%1.pdf").arg(clase), p);
        EXPECT_FALSE(f.isEmpty());
        return kvtest::pdfText(f, false);
    };
    const QString t = imprimir(2, QStringLiteral("Planta"));
    for (const char* s : {"TABLA DE ROLES VACACIONALES AÑO 2025", "Tabla para programar vacaciones, disfrutes o pagos.",
                          "Tipo Nómina:", "Semanal", "Clase laboral:", "Planta", "6...", "Tabla 2 con complemento", "07/07/2025", "JULIO"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    // Band days 6..16 end on the 15th, 17th, 21st, 23rd, 25th and 29th; with 2 complement days two working days later.
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("15\\s+17\\s+21\\s+23\\s+25\\s+29")))) << t.toStdString();
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("17\\s+21\\s+23\\s+25\\s+29\\s+31")))) << t.toStdString();

    exec(QStringLiteral("UPDATE [ROLES DE VACACIONES] SET ROLCLASELABORAL = 5 WHERE ROLCLASELABORAL = 1"));
    const QString t5 = imprimir(5, QStringLiteral("Eventual"));
    EXPECT_TRUE(t5.contains(QStringLiteral("07/07/2025")));
    EXPECT_FALSE(t5.contains(QStringLiteral("Tabla 2 con complemento")));
}

// The cycle-year dialog: next year first and selected while no year is chosen; accepting stores
// the choice for every workstation, closing stores nothing; a stored year missing from the list
// is shown.
TEST_P(RolesVacacionesTest, CycleYearDialog)
{
    exec(QStringLiteral("DELETE FROM [ROLES DE VACACIONES]"));
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IGEANO"), 2024));
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("VACROLYEAR"), 0));
    ConfigEmpresa().Leer(true);
    auto lista = [](VAC_INDICACIONES& d) {
        QList<int> out;
        for (int i = 1; i <= d.anios()->ListCount(); ++i) out << d.anios()->ItemData(i).toInt();
        return out;
    };
    {
        VAC_INDICACIONES d;
        // its caption label is the caption band, not a second title under it
        const nLabel* caption = d.findChild<nLabel*>(QStringLiteral("lblCaption"));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->geometry(), QRect(0, 0, d.width(), mFormas::kCaptionHeight));
        EXPECT_EQ(lista(d), (QList<int>{2025, 2024}));
        EXPECT_EQ(d.anios()->ListIndex(), 1);
        d.reject();
    }
    // a company without its current year set proposes the years around today's
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IGEANO"), 0));
    ConfigEmpresa().Leer(true);
    {
        const int hoy = QDate::currentDate().year();
        VAC_INDICACIONES d;
        EXPECT_EQ(lista(d), (QList<int>{hoy + 1, hoy}));
        d.reject();
    }
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IGEANO"), 2024));
    ConfigEmpresa().Leer(true);
    EXPECT_EQ(ConfigEmpresa().VACROLYEAR, 0);
    {
        VAC_INDICACIONES d;
        d.nButton1_Click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(ConfigEmpresa().VACROLYEAR, 2025);
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT VALOR FROM [Configuracion de Empresa] WHERE ID = 'VACROLYEAR'")).toString().trimmed(),
              QStringLiteral("2025"));

    exec(QStringLiteral("INSERT INTO [ROLES DE VACACIONES] (ROLYEAR, ROLTIPO, ROLCLASELABORAL, ROLNUMERO) VALUES (2021, 1, 1, 1), "
                        "(2023, 1, 1, 1), (2022, 2, 1, 1)"));
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("VACROLYEAR"), 2019));
    ConfigEmpresa().Leer(true);
    VAC_INDICACIONES d;
    EXPECT_EQ(lista(d), (QList<int>{2025, 2023, 2022, 2021, 2019}));
    EXPECT_EQ(d.anios()->ListIndex(), 5);
    d.anios()->setListIndex(2);
    d.nButton1_Click();
    EXPECT_EQ(ConfigEmpresa().VACROLYEAR, 2023);
}

// The assignment window: without a vacation year it opens without a box and says so in the
// window; it opens on the last employee, saves its grid for the vacation year, excludes a period
// once (saved at once, its marks gone), refuses to delete it, and keeps to the user's payroll.
TEST_P(RolesVacacionesTest, AssignmentWindow)
{
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("VACROLYEAR"), 0));
    ConfigEmpresa().Leer(true);
    {
        boxes().clear();
        PRO_VACROLES2 w;
        EXPECT_TRUE(boxes().prompts().isEmpty());
        EXPECT_FALSE(w.lblAviso->isHidden());
        EXPECT_EQ(w.lblAviso->Caption(), QStringLiteral("No se ha indicado el año de periodo vacacional"));
    }
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("VACROLYEAR"), 2025));
    ConfigEmpresa().Leer(true);
    RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CAPVAC"), QStringLiteral("10"));
    {
        PRO_VACROLES2 w;
        EXPECT_TRUE(w.lblAviso->isHidden());
        ASSERT_EQ(w.empleado(), 10);
        nGrid* g = w.grid();
        ASSERT_EQ(g->Rows(), 1);
        g->setTextMatrix(1, PRO_VACROLES2::ColPeriodo, 8);
        g->setTextMatrix(1, PRO_VACROLES2::ColRol, 4);
        g->setTextMatrix(1, PRO_VACROLES2::ColDP, QStringLiteral("D"));
        ASSERT_TRUE(w.grabar());
        ASSERT_EQ(RV::cargarPeriodos(10, 2025).size(), 1);
        EXPECT_EQ(g->Rows(), 2); // the stored line and one empty line
        EXPECT_EQ(g->TextMatrix(1, PRO_VACROLES2::ColEstatus).toString(), QStringLiteral("Activo"));
        EXPECT_EQ(marcas(10, "REG_ESVAC"), dias(kIni, QDate(2025, 7, 29)));

        boxes().clear();
        boxes().queue(kv::vbYes);
        ASSERT_TRUE(w.excluir(1));
        EXPECT_EQ(RV::cargarPeriodos(10, 2025).value(0).estatus, 3);
        EXPECT_TRUE(marcas(10, "REG_ESVAC").isEmpty());
        EXPECT_FALSE(w.excluir(1));
        EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Este periodo ya está excluido"));
        boxes().queue(kv::vbOK);
        EXPECT_FALSE(w.borrarRenglon(1));
        EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Este periodo está excluido y no se puede eliminar."));
        ASSERT_TRUE(w.cargarEmpleado(20));
    }
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("PRO_CAPVAC")), QStringLiteral("20"));

    Usuario().USUARIO_CLOSE();
    ASSERT_TRUE(Usuario().USUARIO_OPEN(3)); // payroll 1 only
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NCCTO = 1, NDEP = 1"));
    PRO_VACROLES2 w;
    ASSERT_EQ(w.empleado(), 20);
    w.grid()->setTextMatrix(1, PRO_VACROLES2::ColRol, 4);
    w.grid()->setTextMatrix(1, PRO_VACROLES2::ColPeriodo, 1);
    QString error;
    EXPECT_FALSE(w.grabar(&error));
    EXPECT_EQ(error, QStringLiteral("No tiene permisos para modificar datos de este empleado."));
    EXPECT_TRUE(RV::cargarPeriodos(20, 2025).isEmpty());
}

// The assignment window's row editors: a new line proposes its period and options, roster 0 is
// refused, a catalogue roster fills its pay period (typed only for roster 90), the commit writes
// the line and marks the bar, and the bar's save stores and marks the list.
TEST_P(RolesVacacionesTest, AssignmentWindowRowEditor)
{
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("VACROLYEAR"), 2025));
    ConfigEmpresa().Leer(true);
    RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CAPVAC"), QStringLiteral("10"));
    PRO_VACROLES2 w;
    w.show();
    ASSERT_EQ(w.empleado(), 10);
    nGrid* g = w.grid();
    ASSERT_TRUE(g->RequestEdit(1));
    ASSERT_TRUE(g->isRowEdit());
    nText** ed = w.nText2;
    EXPECT_EQ(ed[PRO_VACROLES2::ColAnio]->Text().toInt(), 2025);
    EXPECT_EQ(ed[PRO_VACROLES2::ColPeriodo]->Text().toInt(), 1); // no UPO: the line's position
    EXPECT_EQ(ed[PRO_VACROLES2::ColDP]->Text().toInt(), 1);
    EXPECT_EQ(ed[PRO_VACROLES2::ColS20]->Text().toInt(), 2);
    EXPECT_EQ(ed[PRO_VACROLES2::ColComp]->Text().toInt(), 2);

    struct C { int rol; bool rechazo; bool quincenaLibre; int quincena; };
    const C casos[] = {{0, true, false, 0}, {90, false, true, 0}, {7, false, false, 0}, {4, false, false, 30}};
    for (const C& c : casos) {
        QVariant v = c.rol;
        bool cancel = false;
        ed[PRO_VACROLES2::ColQuincena]->setText(QVariant());
        boxes().clear();
        emit ed[PRO_VACROLES2::ColRol]->Validar(v, cancel);
        EXPECT_EQ(cancel, c.rechazo) << c.rol;
        // a refusal says why: a save ending the row stops on it
        EXPECT_EQ(boxes().prompts(), c.rechazo ? QStringList{QStringLiteral("Indique el número de días de vacaciones.")} : QStringList()) << c.rol;
        if (c.rechazo) continue;
        EXPECT_EQ(ed[PRO_VACROLES2::ColQuincena]->isEnabled(), c.quincenaLibre) << c.rol;
        EXPECT_EQ(ed[PRO_VACROLES2::ColQuincena]->Text().toInt(), c.quincena) << c.rol;
    }
    ed[PRO_VACROLES2::ColRol]->setText(4);
    EXPECT_EQ(ed[PRO_VACROLES2::ColQuincena]->Text().toInt(), 30);
    ed[PRO_VACROLES2::ColPeriodo]->setText(8);
    ed[PRO_VACROLES2::ColComentario]->setText(QStringLiteral("verano"));
    w.terminarRenglon();
    EXPECT_FALSE(g->isRowEdit());
    EXPECT_EQ(g->TextMatrix(1, PRO_VACROLES2::ColAnio).toInt(), 2025);
    EXPECT_EQ(g->TextMatrix(1, PRO_VACROLES2::ColPeriodo).toInt(), 8);
    EXPECT_EQ(g->TextMatrix(1, PRO_VACROLES2::ColRol).toInt(), 4);
    EXPECT_EQ(g->TextMatrix(1, PRO_VACROLES2::ColDP).toString(), QStringLiteral("D"));
    EXPECT_EQ(g->TextMatrix(1, PRO_VACROLES2::ColDPNum).toInt(), 1);
    EXPECT_EQ(g->TextMatrix(1, PRO_VACROLES2::ColComp).toString(), QStringLiteral("No"));
    EXPECT_EQ(g->TextMatrix(1, PRO_VACROLES2::ColQuincena).toInt(), 30);
    EXPECT_EQ(g->TextMatrix(1, PRO_VACROLES2::ColMarca).toInt(), 1);
    EXPECT_TRUE(w.nBarra1->Modificado());
    EXPECT_TRUE(RV::cargarPeriodos(10, 2025).isEmpty()); // nothing stored before the save

    QString sql;
    int esUpdate = 0;
    bool cancel = false;
    emit w.nBarra1->Grabar(sql, esUpdate, cancel);
    EXPECT_FALSE(cancel);
    const QList<RV::Periodo> ps = RV::cargarPeriodos(10, 2025);
    ASSERT_EQ(ps.size(), 1);
    EXPECT_EQ(ps[0].clave, 8);
    EXPECT_EQ(ps[0].rol, 4);
    EXPECT_EQ(ps[0].periodoPago, 30);
    EXPECT_EQ(ps[0].comentario, QStringLiteral("verano"));
    EXPECT_EQ(marcas(10, "REG_ESVAC"), dias(kIni, QDate(2025, 7, 29)));
    EXPECT_FALSE(w.nBarra1->Modificado());

    // A stored line reopens with its own options; cancelling leaves it as it was.
    ASSERT_TRUE(g->RequestEdit(1));
    EXPECT_EQ(ed[PRO_VACROLES2::ColPeriodo]->Text().toInt(), 8);
    EXPECT_EQ(ed[PRO_VACROLES2::ColRol]->Text().toInt(), 4);
    ed[PRO_VACROLES2::ColRol]->setText(90);
    w.cancelarRenglon();
    EXPECT_EQ(g->TextMatrix(1, PRO_VACROLES2::ColRol).toInt(), 4);

    // Saving from the bar while a new line without roster is open drops that line.
    ASSERT_TRUE(g->RequestEdit(2));
    emit w.nBarra1->Grabar(sql, esUpdate, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(RV::cargarPeriodos(10, 2025).size(), 1);
}

// "Mostrar festivos" opens the holiday generation window on the roster year, modally; the
// holidays written there light the indicator when it closes.
TEST_P(RolesVacacionesTest, CatalogueWindowShowsHolidays)
{
    VAR_ROLESVAC w;
    w.setSeleccion(2026, 1, 2);
    nCheck* indicador = w.findChild<nCheck*>(QStringLiteral("chkFestivos"));
    ASSERT_NE(indicador, nullptr);
    EXPECT_FALSE(indicador->Value());
    int anio = 0;
    QTimer::singleShot(0, &w, [this, &anio] {
        auto* g = qobject_cast<VA_GENDIAS*>(QApplication::activeModalWidget());
        if (!g) return;
        anio = g->campoAnio()->Text().toInt();
        exec(QStringLiteral("INSERT INTO [Catalogo Dias Festivos] (Fecha, Descripcion) VALUES (%1, 'Fiesta')")
                 .arg(Sql::sqlDate(QDate(2026, 5, 1))));
        g->close();
    });
    w.mostrarFestivos();
    EXPECT_EQ(anio, 2026);
    EXPECT_TRUE(indicador->Value());
}

// The catalogue window: it lists the stored rosters of the selection, generates a typed roster's
// end dates around the holiday (a start of another year moved into the roster year), saves it,
// refuses a year of fewer than four digits and keeps its year under its own key on closing.
TEST_P(RolesVacacionesTest, CatalogueWindow)
{
    // Never opened before: the year after the company's, or after today's while the company has
    // no current year.
    for (const int igeano : {2024, 0}) {
        RutinasAsistencia::RegisterPut(QStringLiteral("VAR_ROLESVAC_ANIO"), QString()); // closing keeps the year
        ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IGEANO"), igeano));
        ConfigEmpresa().Leer(true);
        VAR_ROLESVAC w;
        EXPECT_EQ(w.anio(), (igeano > 0 ? igeano : QDate::currentDate().year()) + 1) << igeano;
    }
    RutinasAsistencia::RegisterPut(QStringLiteral("VAR_ROLESVAC_ANIO"), QString());
    RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CAPVAC"), QStringLiteral("10"));
    {
        VAR_ROLESVAC w;
        // The creation tab's end-date grids under "Días de término", each named.
        for (const auto& [nombre, texto] : {std::pair<const char*, const char*>{"lblTermino", "Días de término"},
                                            {"lblTabla1", "Tabla 1"},
                                            {"lblTabla2", "Tabla 2 con complemento"}}) {
            const nLabel* l = w.findChild<nLabel*>(QLatin1String(nombre));
            ASSERT_TRUE(l) << nombre;
            EXPECT_EQ(l->Caption(), QString::fromUtf8(texto));
        }
        w.setSeleccion(2025, 1, 2);
        EXPECT_EQ(w.roles()->TextMatrix(1, VAR_ROLESVAC::ColNumero).toInt(), 4);
        EXPECT_EQ(w.tabla1()->TextMatrix(1, 6).toInt(), 29);
        EXPECT_EQ(w.tabla2()->TextMatrix(1, 6).toInt(), 31);
        w.roles()->setTextMatrix(2, VAR_ROLESVAC::ColNumero, 5);
        w.roles()->setTextMatrix(2, VAR_ROLESVAC::ColPeriodo, 30);
        w.roles()->setTextMatrix(2, VAR_ROLESVAC::ColInicio, QStringLiteral("14/07/2023"));
        ASSERT_TRUE(w.GenerarTermino(2));
        EXPECT_EQ(w.roles()->TextMatrix(2, VAR_ROLESVAC::ColInicio).toString(), QStringLiteral("14/07/2025"));
        EXPECT_EQ(w.tabla1()->TextMatrix(2, 1).toInt(), 21); // 6 days from Monday 14 July
        ASSERT_TRUE(w.GrabarRoles());
        const QList<RV::Rol> r = RV::leerRoles(2025, 1, 2);
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[1].numero, 5);
        EXPECT_EQ(r[1].inicio, QDate(2025, 7, 14));
        EXPECT_EQ(r[1].fin[10], QDate(2025, 8, 4)); // band 6 (16 days) serves 11 years and more
        EXPECT_EQ(r[1].periodoFecha, kPago);

        w.setSeleccion(999, 1, 2);
        boxes().clear();
        EXPECT_FALSE(w.GenerarTermino(0));
        EXPECT_EQ(boxes().prompts().value(0), QStringLiteral("El valor del año debe ser de 4 dígitos."));
        w.setSeleccion(2026, 1, 2);
    }
    EXPECT_EQ(RV::anioCatalogo(), 2026);
    EXPECT_EQ(RutinasAsistencia::RegisterGet(QStringLiteral("PRO_CAPVAC")), QStringLiteral("10"));
}

// The consultation tab: the record bar walks the stored (year, type, class) selections in key order
// with new, find and delete off, prints only while the tab is shown, and the printout names the
// consulted payroll type and class.
TEST_P(RolesVacacionesTest, CatalogueWindowConsultation)
{
    VAR_ROLESVAC w;
    nTabStrip* tabs = w.pestanas();
    ASSERT_EQ(tabs->Tabs(), 2);
    EXPECT_EQ(tabs->Caption(1), QStringLiteral("Consultar"));
    EXPECT_EQ(tabs->Caption(2), QStringLiteral("Crear"));
    nBarra* bar = w.barra();
    for (int boton : {2, 3, 9}) EXPECT_FALSE(bar->buttonEnabled(boton)) << boton;
    EXPECT_TRUE(bar->buttonEnabled(1));

    w.setConsulta(2025, 1, 1);
    struct Paso { int boton, clase; };
    const Paso pasos[] = {{7, 2}, {7, 2}, {6, 1}, {6, 1}, {8, 2}, {5, 1}};
    for (const Paso& p : pasos) {
        bar->doBoton(p.boton);
        EXPECT_EQ(w.anioConsulta(), 2025) << p.boton;
        EXPECT_EQ(w.claseConsulta(), p.clase) << p.boton;
        EXPECT_EQ(w.rolesConsulta()->TextMatrix(1, VAR_ROLESVAC::ColNumero).toInt(), 4) << p.boton;
    }
    bar->doBoton(8);
    EXPECT_EQ(w.tabla1Consulta()->TextMatrix(1, 6).toInt(), 29);
    EXPECT_EQ(w.tabla2Consulta()->TextMatrix(1, 6).toInt(), 31);
    EXPECT_EQ(w.tabla1Consulta()->ColHeader(6), QStringLiteral("6..."));

    w.seleccionarPestana(VAR_ROLESVAC::TabCrear);
    EXPECT_FALSE(bar->buttonEnabled(1));
    w.seleccionarPestana(VAR_ROLESVAC::TabConsultar);
    EXPECT_TRUE(bar->buttonEnabled(1));

    sPrinter::setPreviewHandler([](sPrinter&) {});
    QTemporaryDir dir;
    sPrinter p;
    w.Reporte(p);
    const QString f = kvtest::guardarReporte(dir, QStringLiteral("roles-vacaciones-consulta.pdf"), p);
    ASSERT_FALSE(f.isEmpty());
    const QString t = kvtest::pdfText(f, false);
    for (const char* s : {"TABLA DE ROLES VACACIONALES AÑO 2025", "Semanal", "Planta", "07/07/2025"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
}

// The creation tab's row editors: the pay period comes from the period list of the payroll type
// (names cut to ten characters, half-monthly periods above 24 left out), repeated rosters and
// periods and a missing period are refused, and the commit writes the line and its end dates.
TEST_P(RolesVacacionesTest, CatalogueWindowRowEditor)
{
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("ITPTIP"), QStringLiteral("SSNNN")));
    ConfigEmpresa().Leer(true);
    exec(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES) VALUES (1, 31, 'Semana 31 de julio', 7), "
                        "(2, 24, 'Quincena 24', 12), (2, 25, 'Extra', 12), (2, 3, 'Quincena 3', 2)"));
    VAR_ROLESVAC w;
    w.show();
    w.setSeleccion(2025, 2, 2);
    w.LlenaPeriodos();
    nText* periodo = w.editor(VAR_ROLESVAC::EdPeriodo);
    ASSERT_EQ(periodo->ListCount(), 2);
    EXPECT_EQ(periodo->ItemData(1).toInt(), 3);
    EXPECT_EQ(periodo->ItemData(2).toInt(), 24);
    w.seleccionarPestana(VAR_ROLESVAC::TabCrear);
    w.setSeleccion(2025, 1, 2);
    w.LlenaPeriodos();
    ASSERT_EQ(periodo->ListCount(), 2);
    EXPECT_EQ(periodo->List(2), QStringLiteral("Semana 31 "));

    nGrid* g = w.roles();
    ASSERT_TRUE(g->RequestEdit(2));
    ASSERT_TRUE(g->isRowEdit());
    EXPECT_EQ(w.editor(VAR_ROLESVAC::EdNumero)->Text().toInt(), 2); // a new line proposes its position

    struct C { VAR_ROLESVAC::Ed ed; int valor; bool rechazo; const char* aviso; };
    const C casos[] = {{VAR_ROLESVAC::EdNumero, 4, true, "No puede capturar dos veces el mismo rol."},
                       {VAR_ROLESVAC::EdNumero, 5, false, ""},
                       {VAR_ROLESVAC::EdPeriodo, 0, true, "Debe capturar un número de periodo."},
                       {VAR_ROLESVAC::EdPeriodo, 30, true, "No puede capturar dos veces el mismo periodo de pago."},
                       {VAR_ROLESVAC::EdPeriodo, 31, false, ""}};
    for (const C& c : casos) {
        boxes().clear();
        QVariant v = c.valor;
        bool cancel = false;
        w.editor(VAR_ROLESVAC::EdNumero)->setText(5);
        emit w.editor(c.ed)->Validar(v, cancel);
        EXPECT_EQ(cancel, c.rechazo) << c.ed << " " << c.valor;
        EXPECT_EQ(boxes().prompts().value(0), QString::fromUtf8(c.aviso)) << c.ed << " " << c.valor;
    }
    // A start typed in another year is moved into the roster year and fills month and day.
    QVariant inicio = QDate(2023, 7, 14);
    bool cancel = false;
    emit w.editor(VAR_ROLESVAC::EdInicio)->Validar(inicio, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(inicio.toDate(), QDate(2025, 7, 14));
    EXPECT_EQ(w.editor(VAR_ROLESVAC::EdMes)->Text().toString(), QStringLiteral("JULIO"));
    EXPECT_EQ(w.editor(VAR_ROLESVAC::EdDia)->Text().toInt(), 14);

    w.editor(VAR_ROLESVAC::EdNumero)->setText(5);
    periodo->setText(31);
    w.editor(VAR_ROLESVAC::EdInicio)->setText(QDate(2025, 7, 14));
    w.terminarRenglon();
    EXPECT_FALSE(g->isRowEdit());
    EXPECT_EQ(g->TextMatrix(2, VAR_ROLESVAC::ColNumero).toInt(), 5);
    EXPECT_EQ(g->TextMatrix(2, VAR_ROLESVAC::ColQuincena).toInt(), 31);
    EXPECT_EQ(g->TextMatrix(2, VAR_ROLESVAC::ColPeriodo).toInt(), 31);
    EXPECT_EQ(g->TextMatrix(2, VAR_ROLESVAC::ColInicio).toString(), QStringLiteral("14/07/2025"));
    EXPECT_EQ(g->TextMatrix(2, VAR_ROLESVAC::ColDia).toInt(), 14);
    EXPECT_EQ(g->TextMatrix(2, VAR_ROLESVAC::ColMarca).toInt(), 1);
    EXPECT_EQ(w.tabla1()->TextMatrix(2, 1).toInt(), 21); // generated on commit: 6 days from Monday 14 July
    EXPECT_TRUE(w.barra()->Modificado());

    QString sql;
    int esUpdate = 0;
    emit w.barra()->Grabar(sql, esUpdate, cancel);
    EXPECT_FALSE(cancel);
    const QList<RV::Rol> r = RV::leerRoles(2025, 1, 2);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].numero, 5);
    EXPECT_EQ(r[1].periodoPago, 31);
    EXPECT_EQ(r[1].inicio, QDate(2025, 7, 14));
    EXPECT_FALSE(w.barra()->Modificado());
}

// The creation tab's days per band follow the labour class and the period kind's headers; a
// clicked line names who changed it; Escape in the period list drops the line without checking
// its period against the others.
TEST_P(RolesVacacionesTest, CatalogueWindowBandsUserAndEscape)
{
    VAR_ROLESVAC w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.seleccionarPestana(VAR_ROLESVAC::TabCrear);
    w.setSeleccion(2025, 1, 2);
    nGrid* d = w.diasBanda();
    ASSERT_EQ(d->Rows(), 1);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(d->TextMatrix(1, k).toInt(), 4 + 2 * k) << k;
    EXPECT_EQ(d->ColHeader(6), QStringLiteral("6..."));
    w.setSeleccion(2025, 1, 3); // a class without vacation table
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(d->TextMatrix(1, k).toInt(), 0) << k;
    w.setSeleccion(2025, 1, 2);

    auto* semestral = w.findChild<nCheck*>(QStringLiteral("chkSemestral"));
    auto* anual = w.findChild<nCheck*>(QStringLiteral("chkAnual"));
    ASSERT_TRUE(semestral && anual);
    struct H { nCheck* casilla; bool valor; const char* primera; const char* sexta; const char* septima; };
    const H titulos[] = {{semestral, true, "1 y 2", "11 en adelante", ""}, {anual, true, "1", "6...", "7"}};
    for (const H& h : titulos) {
        h.casilla->setValue(h.valor);
        emit h.casilla->Click();
        for (nGrid* g : {d, w.tabla1()}) {
            EXPECT_EQ(g->ColHeader(1), QString::fromLatin1(h.primera));
            EXPECT_EQ(g->ColHeader(6), QString::fromLatin1(h.sexta));
            EXPECT_EQ(g->ColHeader(7), QString::fromLatin1(h.septima));
        }
    }

    nGrid* g = w.roles();
    struct U { const char* usuario; const char* texto; };
    const U usuarios[] = {{"ana", "Usuario: ana Modificado: 01/02/2025"}, {"0", ""}, {"  ", ""}};
    for (const U& u : usuarios) {
        g->setTextMatrix(5, VAR_ROLESVAC::ColUsuario, QString::fromLatin1(u.usuario));
        g->setTextMatrix(5, VAR_ROLESVAC::ColFecha, QStringLiteral("01/02/2025"));
        long fila = 5;
        emit g->Click(fila);
        EXPECT_EQ(w.usuarioMod()->Caption(), QString::fromLatin1(u.texto)) << u.usuario;
    }

    // Period 30 belongs to roster 4: Escape drops the line with no refusal and nothing written.
    nText* periodo = w.editor(VAR_ROLESVAC::EdPeriodo);
    ASSERT_TRUE(g->RequestEdit(2));
    periodo->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(periodo->isEditing());
    periodo->setText(30);
    boxes().clear();
    QTest::keyClick(periodo->editBox(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(g->isRowEdit());
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join(u'|').toStdString();
    EXPECT_TRUE(g->TextMatrix(2, VAR_ROLESVAC::ColNumero).toString().isEmpty());
    EXPECT_FALSE(w.barra()->Modificado());
}

KV_DB_TEST_SUITE(RolesVacacionesTest);
