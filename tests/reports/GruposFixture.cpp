/*
 * Fills the test database with a small, fully known week of attendance, so that listings with
 * group totals can be checked against fixed numbers. SetUp writes and rereads the company
 * settings, then adds the catalogues, the period and the rotation, and last the employees with
 * their days and movements. The table in empleados() drives those inserts and also lets a test
 * turn printed lines back into employee numbers through nombrados(). TearDown removes the settings
 * while the base fixture still has its connection.
 */
#include "GruposFixture.h"

#include "controls/nConnection.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/cParametrosMotor.h"

namespace kvtest {

// Sorted by payroll, cost centre and department, so each group is one unbroken run. The last two
// numbers are centre and department: 103 works in department 2 of centre 1. Each word must stay
// distinct and free of pattern characters, since nombrados() builds a regular expression from it.
const std::vector<GruposTest::Empleado>& GruposTest::empleados()
{
    static const std::vector<Empleado> e{{101, "ALFA", 1001, 1, 1},  {102, "BRAVO", 1001, 1, 1},   {103, "CHARLIE", 1001, 1, 2},
                                         {104, "DELTA", 1001, 1, 2}, {105, "ECHO", 1001, 2, 1},    {106, "FOXTROT", 1001, 2, 1},
                                         {107, "GOLF", 1002, 1, 1},  {108, "HOTEL", 1002, 1, 1},   {109, "INDIA", 1002, 3, 1}};
    return e;
}

// An unknown number yields an entry with number 0 and an empty word. This function hides the
// inherited empleado() that inserts a row; calling that one from here needs the ReporteDbTest::
// prefix.
const GruposTest::Empleado& GruposTest::empleado(long n)
{
    for (const Empleado& e : empleados())
        if (e.n == n) return e;
    static const Empleado nadie{0, "", 0, 0, 0};
    return nadie;
}

std::vector<long> GruposTest::nombrados(const QString& linea)
{
    std::vector<long> r;
    // The result follows the order of empleados(), not that of the line, with no repeats: BRAVO
    // before ALFA still gives {101, 102}. The word boundaries find ALFA in ALFA/PRUEBA/EMPLEADO,
    // because a slash is no word character, but not inside a longer word.
    for (const Empleado& e : empleados())
        if (QRegularExpression(QStringLiteral("\\b%1\\b").arg(QString::fromLatin1(e.palabra))).match(linea).hasMatch()) r.push_back(e.n);
    return r;
}

void GruposTest::dia(const Empleado& e, const QDate& d, int entrada, int salida, const QVariantMap& extra)
{
    // Punches are stored with a 1 after HHMM: 830 becomes 8301 and 1700 becomes 17001. Zero stays
    // 0, so a missing punch does not turn into a stored 1.
    const auto guardada = [](int hhmm) { return hhmm > 0 ? hhmm * 10 + 1 : 0; };
    QVariantMap v{{QStringLiteral("REG_FCH"), Sql::fechaParam(d)},       {QStringLiteral("REG_EMPCVE"), qlonglong(e.n)},
                  {QStringLiteral("REG_TURNO"), 1},                      {QStringLiteral("REG_CCTO"), e.cc},
                  {QStringLiteral("REG_DEPTO"), e.dep},                  {QStringLiteral("REG_ENTRADA1"), guardada(entrada)},
                  {QStringLiteral("REG_SALIDA2"), guardada(salida)}};
    for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
    insertar(QStringLiteral("REGISTRO MOVIMIENTOS"), v);
}

void GruposTest::consumo(long empleado, const QDate& d)
{
    // The employee number doubles as the folio, which keeps the meals of SetUp apart; a second
    // call for one employee repeats folio and consecutive number, whatever the date.
    // Concessionaire 1 and dish 1 match the Comedor Platillos row written at the end of SetUp.
    insertar(QStringLiteral("Comedor Consumos"), {{QStringLiteral("COM_Concesionario"), 1},
                                                  {QStringLiteral("COM_Folio"), qlonglong(empleado)},
                                                  {QStringLiteral("COM_Fecha"), Sql::fechaParam(d)},
                                                  {QStringLiteral("COM_Hora"), Sql::fechaParam(QDateTime(d, QTime(13, 30)))},
                                                  {QStringLiteral("COM_Empleado"), qlonglong(empleado)},
                                                  {QStringLiteral("COM_Consecutivo"), 1},
                                                  {QStringLiteral("COM_Platillo"), 1},
                                                  {QStringLiteral("COM_Cantidad"), 1},
                                                  {QStringLiteral("COM_Precio"), 50},
                                                  {QStringLiteral("COM_Total"), 50},
                                                  {QStringLiteral("COM_SubsidioAplicado"), 10}});
}

void GruposTest::SetUp()
{
    ReporteDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const char* a : {"CCDP_FMTO=99 99", "TURNO_POR=E"}) {
        const QStringList p = QString::fromLatin1(a).split(QLatin1Char('='));
        ajuste(p[0], p[1]);
    }
    ConfigEmpresa().Leer(true);
    cParametrosMotor::olvidar();
    QString horario;
    // Each piece brings its own leading comma, so the seven days follow directly on the tolerance
    // of 10 in the VALUES list.
    for (int i = 0; i < 7; ++i) horario += QStringLiteral(",'0800|1700||'");
    exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) "
                        "VALUES (1,'MATUTINO',10")
         + horario + QLatin1Char(')'));
    exec(QStringLiteral("DELETE FROM [Catalogo Centros de Costos]"));
    // A code joins centre and department in the 99 99 layout set above: employee 103, centre 1 and
    // department 2, belongs to '01 02', ALMACEN. A new pair in empleados() needs its row here too.
    exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM) VALUES ('01', 1, 'PLANTA'), "
                        "('01 01', 2, 'PRODUCCION'), ('01 02', 2, 'ALMACEN'), ('02', 1, 'OFICINAS'), ('02 01', 2, 'VENTAS'), "
                        "('03', 1, 'BODEGA'), ('03 01', 2, 'EMBARQUES')"));
    exec(QStringLiteral("INSERT INTO [CATALOGO NOMINAS] (CVENOM, INONOM) VALUES (1001, 'SEMANAL A'), (1002, 'SEMANAL B')"));
    exec(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPFECI, IPFECF) VALUES (1, 10, 'SEMANA 10', ?, ?)"),
         {Sql::fechaParam(kLunes), Sql::fechaParam(kLunes.addDays(6))});
    // The history repeats type 1, number 10 and the dates 2 to 8 March. The user's selection below
    // names the same type, number and year, so they have to change together.
    exec(QStringLiteral("INSERT INTO [HISTORICO DE PERIODOS] (IPYEAR, IPMES, IPTIPO, IPNO, IPNOM, IPFECI, IPFECF) "
                        "VALUES (2026, 3, 1, 10, 'SEMANA 10', ?, ?)"),
         {Sql::fechaParam(kLunes), Sql::fechaParam(kLunes.addDays(6))});
    Usuario().SET_IPNO(1, 10);
    Usuario().SET_IPYEAR(1, 2026);
    // Rotation 1 rests on Tuesdays and Sundays.
    exec(QStringLiteral("INSERT INTO [CATALOGO DE ROLES] (ROL_CVE, ROL_DESC) VALUES (1, 'MARTES Y DOMINGO')"));
    // Fourteen days carry the rotation to 15 March, past the incapacity of the second Monday. The
    // rest days come out as 3, 8, 10 and 15 March.
    for (int i = 0; i < 14; ++i) {
        const QDate d = kLunes.addDays(i);
        const bool descansa = d.dayOfWeek() == Qt::Tuesday || d.dayOfWeek() == Qt::Sunday;
        insertar(QStringLiteral("CATALOGO DE ROLES DET"), {{QStringLiteral("Rol_RolCve"), 1},
                                                           {QStringLiteral("Rol_Fecha"), Sql::fechaParam(d)},
                                                           {QStringLiteral("Rol_EmpCve"), 0},
                                                           {QStringLiteral("Rol_Desc"), descansa}});
    }
    const QString alta = QStringLiteral("A010120");
    for (const Empleado& e : empleados()) {
        insertar(QStringLiteral("CATALOGO EMPLEADOS"),
                 {{QStringLiteral("NTRAB"), qlonglong(e.n)},
                  {QStringLiteral("NNOM"), QString::fromLatin1(e.palabra) + QStringLiteral("/PRUEBA/EMPLEADO")},
                  {QStringLiteral("NVIGENTE"), 1},
                  {QStringLiteral("NNOMI"), qlonglong(e.nomina)},
                  {QStringLiteral("NCCTO"), e.cc},
                  {QStringLiteral("NDEP"), e.dep},
                  {QStringLiteral("NTURNO"), 1},
                  {QStringLiteral("NTURNONOMI"), 1},
                  {QStringLiteral("NNOVALIDAR"), 0},
                  {QStringLiteral("NDIASDESC"), QStringLiteral("NNNNNSS")},
                  {QStringLiteral("NROLCVE"), e.n == kRotativo ? 1 : 0},
                  {QStringLiteral("NIMSS_MOVTOS"), alta + QString(17, QLatin1Char(' '))},
                  {QStringLiteral("MOVTOS"), alta}});
        const QDate lunes = kLunes, martes = kLunes.addDays(1), miercoles = kLunes.addDays(2), jueves = kLunes.addDays(3),
                    viernes = kLunes.addDays(4), sabado = kLunes.addDays(5);
        // Employee 109 gets five days with exactly the hours of shift 1, and the continue skips
        // the exceptions, the incapacity and the canteen meal.
        if (e.n == kSinFilas) {
            for (int i = 0; i < 5; ++i) dia(e, kLunes.addDays(i), 800, 1700);
            continue;
        }
        // Coming in at 08:30 is 30 minutes after the start, past the tolerance of 10. No row is
        // written for Tuesday: the absence, or the rest of 104, is the lack of one.
        dia(e, lunes, 830, 1700, {{QStringLiteral("REG_COM2"), 1}});
        insertar(QStringLiteral("MOVIMIENTOS AUDITORIA"), {{QStringLiteral("Aud_EmpCve"), qlonglong(e.n)},
                                                           {QStringLiteral("Aud_Fecha"), Sql::fechaParam(QDateTime(lunes, QTime(12, 0)))},
                                                           {QStringLiteral("Aud_TipoMov"), 1},
                                                           {QStringLiteral("Aud_Valido"), false},
                                                           {QStringLiteral("Aud_FechaProc"), Sql::fechaParam(lunes)},
                                                           {QStringLiteral("Aud_EntSalida"), QStringLiteral("1")}});
        // Saturday is a rest day in the mask NNNNNSS but a working day in rotation 1, so 104 alone
        // has a row for it.
        if (e.n == kRotativo) dia(e, sabado, 800, 1700);
        // Leaving at 20:00 is three hours past the end of the shift while REG_HEHORAS holds 2, so
        // a listing that confuses worked with authorised overtime shows a different total.
        dia(e, miercoles, 800, 2000, {{QStringLiteral("REG_HEHORAS"), 2}, {QStringLiteral("REG_HESUPCVE"), 1}});
        // A permit takes two rows that must share their date: the day without punches, flagged
        // Reg_esPer, and the movement in REGISTRO PERMISOS.
        dia(e, jueves, 0, 0, {{QStringLiteral("Reg_esPer"), 1}});
        insertar(QStringLiteral("REGISTRO PERMISOS"), {{QStringLiteral("REG_EMPCVE"), qlonglong(e.n)},
                                                       {QStringLiteral("REG_FECHA"), Sql::fechaParam(jueves)},
                                                       {QStringLiteral("REG_TIPOMOVTO"), 2},
                                                       {QStringLiteral("REG_Dias"), 1}});
        dia(e, viernes, 0, 0, {{QStringLiteral("Reg_esVac"), 1}, {QStringLiteral("Reg_PagVac"), 1}});
        // Vacations go to REGISTRO DE VACACIONES; the incapacity below goes to REGISTRO
        // VACACIONES, a different table with other columns.
        insertar(QStringLiteral("REGISTRO DE VACACIONES"), {{QStringLiteral("VAC_EMPCVE"), qlonglong(e.n)},
                                                            {QStringLiteral("VAC_FECHA"), Sql::fechaParam(viernes)},
                                                            {QStringLiteral("VAC_FPAG"), Sql::fechaParam(viernes)},
                                                            {QStringLiteral("VAC_DIAS"), 1},
                                                            {QStringLiteral("vac_ffin"), Sql::fechaParam(viernes)}});
        // Next Monday, one day of incapacity for general illness.
        const QDate otroLunes = kLunes.addDays(7);
        // This date, 9 March, is one day after the end of period 10, and no day row goes with it.
        insertar(QStringLiteral("REGISTRO VACACIONES"), {{QStringLiteral("REG_EMPCVE"), qlonglong(e.n)},
                                                         {QStringLiteral("REG_FECHA"), Sql::fechaParam(otroLunes)},
                                                         {QStringLiteral("REG_FECHAAPLI"), Sql::fechaParam(otroLunes)},
                                                         {QStringLiteral("REG_FECHAFIN"), Sql::fechaParam(otroLunes)},
                                                         {QStringLiteral("REG_TIPOMOVTO"), 1},
                                                         {QStringLiteral("REG_TIPOINC"), 3},
                                                         {QStringLiteral("REG_DIAS"), 1}});
        consumo(e.n, lunes);
        Q_UNUSED(martes);
    }
    insertar(QStringLiteral("Comedor Platillos"), {{QStringLiteral("PLA_Concesionario"), 1},
                                                   {QStringLiteral("PLA_Codigo"), 1},
                                                   {QStringLiteral("PLA_Descripcion"), QStringLiteral("COMIDA CORRIDA")},
                                                   {QStringLiteral("PLA_Precio"), 50}});
}

void GruposTest::TearDown()
{
    // The next test starts from the company's defaults, not from the settings written here.
    if (!IsSkipped()) {
        exec(QStringLiteral("DELETE FROM [Configuracion de Empresa]"));
        ConfigEmpresa().Leer(true);
    }
    cParametrosMotor::olvidar();
    ReporteDbTest::TearDown();
}

} // namespace kvtest
