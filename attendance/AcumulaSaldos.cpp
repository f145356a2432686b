/*
 * Turns authorised overtime into time-for-time balance. Reporte walks the attendance days of a
 * range in employee order, prints those with overtime and, when it accumulates, passes each day's
 * hours to AcumulaCreditos, which writes the day's movement at once and the annual balances at the
 * end. Movements, balances and the period record share one transaction, and that record is what
 * later refuses a second run in the same year. The listing mode follows the same walk without
 * crediting anything, and importarArchivo replaces annual balances from a text file in a
 * transaction of its own.
 */
#include "attendance/AcumulaSaldos.h"

#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/ExcelFunc.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RutinasAsistenciaHoras.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"
#include "engine/tCacheEmpDescansos.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QHash>
#include <vector>

namespace AcumulaSaldos {

namespace {
// Errors of this window are reported under the balance window's module name.
const QString kModuloAcumula = QStringLiteral("ES_TORVEX_SALDOS");

kv::sql::Donde acumulaDonde(const char* rutina)
{
    return {kModuloAcumula, QString::fromLatin1(rutina)};
}

// The balance kind credited by the accumulation: time for time.
constexpr int kTiempoXTiempo = RutinasAsistencia::SaldoTiempoXTiempo;

// The number in characters [desde, desde + 4) of the additional-data codes, blank-padded to 20.
long acumulaAdicional(const QString& datos, int desde)
{
    // Padding keeps short codes at fixed positions: from "00120034" the characters 0012 are taken
    // with desde 0 and 0034 with desde 4, and a text that ends before desde gives blanks.
    return RutinasAsistencia::lVal(datos.leftJustified(20, QLatin1Char(' ')).mid(desde, 4).trimmed());
}

// The rest days of an employee over the range, read once per employee.
struct AcumulaDescansos {
    // The cache must be read and ini and fin set before the first call to descanso, because an
    // employee's days are worked out for the whole range at once and then reused.
    tCacheEmpDescansos cache;
    QHash<long, std::vector<bool>> porEmpleado;
    QDate ini, fin;

    bool descanso(const nRecordset& rs, long emp, const QDate& d)
    {
        // The employee's data come from the row that asks first; they are catalogue columns, so
        // the later rows of the same employee carry the same values.
        auto it = porEmpleado.find(emp);
        if (it == porEmpleado.end()) {
            std::vector<bool> dias;
            int cuenta = 0, programado = 0;
            bool flotante = false, variable = false;
            cache.Buscar(emp, ini, fin, rs.text(QStringLiteral("NDIASDESC")), int(rs.toLong(QStringLiteral("NCCTO"))),
                         int(rs.toLong(QStringLiteral("NDEP"))), dias, nullptr, cuenta, flotante,
                         int(rs.toLong(QStringLiteral("NPUESTO_NO"))), variable,
                         programado);
            it = porEmpleado.insert(emp, dias);
        }
        // Position 0 is ini, so the fourth day of the range is position 3. A day outside the
        // stored range counts as no rest day.
        const qint64 i = ini.daysTo(d);
        return i >= 0 && i < qint64(it->size()) && (*it)[size_t(i)];
    }
};

// The listing workbook: a header row filled yellow, then one row per printed day.
struct AcumulaLibro {
    // Stays null until abrir is called, which is how Reporte tells whether a workbook was asked
    // for.
    std::unique_ptr<ExcelFunc::Libro> libro;
    // Row 1 holds the headings. Reporte moves to the next row only after the day's cells are
    // written.
    int renglon = 2;

    void abrir(const QString& archivo)
    {
        libro = std::make_unique<ExcelFunc::Libro>(archivo);
        const char* titulos[] = {"EMPLEADO", "NOMBRE", "FECHA", "TIEMPO E.", "TIEMPO E. AUT"};
        for (int c = 1; c <= 5; ++c) ExcelFunc::SetCell(*libro, 1, c, QString::fromUtf8(titulos[c - 1]));
        ExcelFunc::SetFill(*libro, 1, 1, 1, 5, -1, QColor(255, 255, 0));
    }
    void celda(int columna, const QVariant& v) { ExcelFunc::SetCell(*libro, renglon, columna, v); }
};
} // namespace

QList<QPair<QString, int>> tiposNomina()
{
    QList<QPair<QString, int>> out;
    // Only the types the company marks with S are offered. The number kept beside the name is the
    // one Reporte compares with the thousands of the employee's NNOMI.
    for (int i = 1; i <= 5; ++i)
        if (ConfigEmpresa().ITPTIP(i) == QLatin1String("S")) out.append({RutinasAsistencia::NumPer2Str(i), i});
    return out;
}

QList<Periodo> cargarPeriodos(int tipo)
{
    QList<Periodo> out;
    // The accumulated mark is the company year's: a period accumulated last year may be
    // accumulated again this year.
    const QString sql = QStringLiteral(
        "SELECT CAT.IPNO, CAT.IPFECI, CAT.IPFECF, CAT.IPNOM, CAT.IPMES, HIS.IPNOM AS ACUMNOM FROM [CATALOGO PERIODOS] AS CAT "
        "LEFT JOIN [HISTORICO DE PERIODOS SALDOS] AS HIS ON HIS.IPTIPO = CAT.IPTIPO AND HIS.IPNO = CAT.IPNO AND HIS.IPYEAR = ? "
        "WHERE CAT.IPTIPO = ? ORDER BY CAT.IPNO ASC");
    // The year sits in the join and not in the WHERE, so a period with no record for that year
    // still comes back, with ACUMNOM null. The values follow the order of the question marks: year
    // first, then type. A failed query gives an empty list.
    nRecordset rs = kv::sql::abrir(sql, {ConfigEmpresa().IGEANO, tipo}, acumulaDonde("CargarPeriodos"));
    if (!rs.ok()) return out;
    for (; !rs.eof(); rs.moveNext()) {
        Periodo p;
        p.numero = int(rs.toLong(QStringLiteral("IPNO")));
        p.nombre = rs.text(QStringLiteral("IPNOM"));
        p.inicio = rs.toDate(QStringLiteral("IPFECI"));
        p.fin = rs.toDate(QStringLiteral("IPFECF"));
        p.mes = int(rs.toLong(QStringLiteral("IPMES")));
        p.acumulado = !rs.isNull(QStringLiteral("ACUMNOM"));
        out.append(p);
    }
    return out;
}

bool periodoAcumulado(int anio, int tipo, int numero)
{
    // A period is looked for by year, type and number; the month plays no part.
    return kv::sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [HISTORICO DE PERIODOS SALDOS] WHERE IPYEAR = ? AND IPTIPO = ? AND IPNO = ?"),
                            {anio, tipo, numero}, acumulaDonde("CargarPeriodos"), 0)
               .toLongLong()
           > 0;
}

// Credits still held in memory by a running AcumulaCreditos cannot be in this figure, which is why
// credita adds them itself.
double ConsultaSaldoHorasTE(long empleado, int anio, int tipo)
{
    return RutinasAsistencia::ConsultaSaldoAnual(empleado, anio, tipo);
}

// Adds to the balance instead of setting it: a balance of 10 with horas 2.5 becomes 12.5, and a
// second call would add 2.5 again. The UPDATE goes first, and the employee's row for the year is
// inserted only when there was none to update.
bool ActualizaSaldo(int anio, long empleado, int tipo, double horas)
{
    const QVariant hoy = Sql::fechaParam(QDate::currentDate());
    const qlonglong usuario = Usuario().USER_ID;
    const long n = kv::sql::ejecutar(QStringLiteral("UPDATE [SALDOS ANUALES] SET ACTUAL = ACTUAL + ?, SALDO = SALDO + ?, "
                                                    "USUARIOID = ?, Fecha = ? WHERE IPYEAR = ? AND TIPO = ? AND ATRAB = ?"),
                                     {horas, horas, usuario, hoy, anio, tipo, qlonglong(empleado)},
                                     acumulaDonde("ActualizaSaldo"));
    // Negative is a failed statement and zero a missing row; only the second may go on to the
    // INSERT.
    if (n < 0) return false;
    if (n > 0) return true;
    return kv::sql::ejecutar(QStringLiteral("INSERT INTO [SALDOS ANUALES] (IPYEAR, ATRAB, TIPO, UNI, ANTERIOR, ACTUAL, "
                                            "DISFRUTADA, CANCELADA, SALDO, USUARIOID, Fecha) VALUES (?, ?, ?, 0, 0, ?, 0, 0, ?, ?, ?)"),
                             {anio, qlonglong(empleado), tipo, horas, horas, usuario, hoy}, acumulaDonde("ActualizaSaldo"))
           > 0;
}

namespace {
// The credits of one accumulation run: the day's movements written as the days come, each with
// the employee's balance of the year after it, and the annual balances written once per employee
// at the end. The movements already stored for the range are read once, so a day costs one
// statement.
class AcumulaCreditos {
public:
    // The range must cover each day that will be credited: a day outside it would look empty, and
    // its consecutive would start at 1 again even if movements were stored.
    AcumulaCreditos(int anio, const QDate& ini, const QDate& fin) : m_anio(anio)
    {
        nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT EMPLEADO, FECHA, CONSECUTIVO, TipoMovimiento, PermisoEspecial, TipoSaldo "
                                                      "FROM [MOVIMIENTOS DE HORAS CONSUMIDAS] WHERE FECHA BETWEEN ? AND ?"),
                                       {Sql::fechaParam(ini), Sql::fechaParam(fin)}, acumulaDonde("ActualizaMovimientos"));
        m_ok = rs.ok();
        for (; m_ok && !rs.eof(); rs.moveNext()) {
            Dia& d = m_dias[{long(rs.toLong(QStringLiteral("EMPLEADO"))), rs.toDate(QStringLiteral("FECHA"))}];
            const long c = long(rs.toLong(QStringLiteral("CONSECUTIVO")));
            d.maximo = std::max(d.maximo, c);
            // These are the values movimiento inserts, so a row that matches all three is taken
            // for an earlier accumulation and will be rewritten.
            if (rs.toLong(QStringLiteral("TipoMovimiento")) == RutinasAsistencia::MovTiempoXTiempo
                && rs.toLong(QStringLiteral("PermisoEspecial")) == 99 && rs.toLong(QStringLiteral("TipoSaldo")) == kTiempoXTiempo)
                d.acumulacion = c;
        }
    }
    // To be checked before crediting: after a failed read, stored movements would be taken for
    // absent ones.
    bool ok() const { return m_ok; }

    // Credits the hours of one day: its movement now, the annual balance in cierra().
    bool credita(long emp, const QDate& dia, double horas)
    {
        // The annual balance is read once, at the employee's first credit, and the run's hours are
        // added in memory. From a balance of 10, credits of 2 and 3 give movements with balances
        // 12 and 15, and cierra later adds 5 to the annual row.
        auto it = m_saldos.find(emp);
        if (it == m_saldos.end()) it = m_saldos.insert(emp, {ConsultaSaldoHorasTE(emp, m_anio, kTiempoXTiempo), 0});
        it->abono += horas;
        return movimiento(emp, dia, horas, it->inicial + it->abono);
    }
    // The day's accumulation movement is rewritten; otherwise a new one takes the next free
    // consecutive, so a reset or a permit of that day is never overwritten.
    bool movimiento(long emp, const QDate& dia, double horas, double saldo)
    {
        // A day with no stored movement gets a new entry here, with maximo 0 and acumulacion -1,
        // which leads to an INSERT with consecutive 1.
        Dia& d = m_dias[{emp, dia}];
        const QVariant ahora = Sql::fechaParam(QDateTime::currentDateTime());
        const qlonglong usuario = Usuario().USER_ID;
        // An UPDATE that touches no row is a failure too, since the movement was there when the
        // range was read.
        if (d.acumulacion >= 0)
            return kv::sql::ejecutar(QStringLiteral("UPDATE [MOVIMIENTOS DE HORAS CONSUMIDAS] SET HorasAplicadas = ?, Saldo = ?, Usuario = ?, "
                                                    "FechaModificado = ? WHERE EMPLEADO = ? AND FECHA = ? AND CONSECUTIVO = ?"),
                                     {horas, saldo, usuario, ahora, qlonglong(emp), Sql::fechaParam(dia), qlonglong(d.acumulacion)},
                                     acumulaDonde("ActualizaMovimientos"))
                   > 0;
        // With movements 1 and 2 already on the day, the new one takes 3.
        const long consecutivo = std::max(1L, d.maximo + 1);
        const QVariant cero = Sql::fechaParam(Sql::zeroDate());
        if (kv::sql::ejecutar(QStringLiteral("INSERT INTO [MOVIMIENTOS DE HORAS CONSUMIDAS] (EMPLEADO, FECHA, CONSECUTIVO, "
                                             "HorasAplicadas, TipoMovimiento, PermisoEspecial, Saldo, Usuario, FechaModificado, "
                                             "TipoSaldo, FechaIni, FechaFin) VALUES (?, ?, ?, ?, ?, 99, ?, ?, ?, ?, ?, ?)"),
                              {qlonglong(emp), Sql::fechaParam(dia), qlonglong(consecutivo), horas,
                               int(RutinasAsistencia::MovTiempoXTiempo), saldo, usuario, ahora, kTiempoXTiempo, cero, cero},
                              acumulaDonde("ActualizaMovimientos"))
            <= 0)
            return false;
        // Remembered so that another call for this day finds the row and updates it instead of
        // inserting a second one.
        d.maximo = consecutivo;
        d.acumulacion = consecutivo;
        return true;
    }
    // Writes every credited employee's annual balance.
    bool cierra()
    {
        // Stops at the first failure with the earlier balances already written, so the caller has
        // to roll back. It must run once per object: a second call would add the same hours again.
        for (auto it = m_saldos.cbegin(); it != m_saldos.cend(); ++it)
            if (!ActualizaSaldo(m_anio, it.key(), kTiempoXTiempo, it->abono)) return false;
        return true;
    }

private:
    struct Dia {
        long maximo = 0;       // highest consecutive of the employee's movements that day
        long acumulacion = -1; // consecutive of the day's accumulation movement, -1 none
    };
    // inicial is the balance before this run's first credit, abono the hours the run has credited
    // since.
    struct Saldo {
        double inicial = 0, abono = 0;
    };
    int m_anio;
    bool m_ok = false;
    // Keyed by employee and day. Looking up a missing pair with the brackets creates it with the
    // defaults of Dia.
    QHash<QPair<long, QDate>, Dia> m_dias;
    QHash<long, Saldo> m_saldos;
};
} // namespace

// Records one day's movement and leaves the annual balance alone. The balance noted in the
// movement is the one stored at that moment, so it includes these hours only if ActualizaSaldo was
// called before.
bool ActualizaMovimientos(long empleado, const QDate& dia, double horas, int anio)
{
    AcumulaCreditos c(anio, dia, dia);
    return c.ok() && c.movimiento(empleado, dia, horas, ConsultaSaldoHorasTE(empleado, anio, kTiempoXTiempo));
}

// Writes the mark periodoAcumulado looks for: an existing record gets the new name and dates,
// otherwise one is inserted. Calling it in the same transaction as the credits, as Reporte does,
// keeps a period from being marked without its hours.
bool AgregaPeriodo(int anio, int mes, int tipo, int numero, const QString& nombre, const QDate& ini, const QDate& fin)
{
    const long n = kv::sql::ejecutar(QStringLiteral("UPDATE [HISTORICO DE PERIODOS SALDOS] SET IPNOM = ?, IPFECI = ?, IPFECF = ? "
                                                    "WHERE IPYEAR = ? AND IPMES = ? AND IPTIPO = ? AND IPNO = ?"),
                                     {nombre, Sql::fechaParam(ini), Sql::fechaParam(fin), anio, mes, tipo, numero},
                                     acumulaDonde("AgregaPeriodo"));
    if (n < 0) return false;
    if (n > 0) return true;
    return kv::sql::ejecutar(QStringLiteral("INSERT INTO [HISTORICO DE PERIODOS SALDOS] (IPYEAR, IPMES, IPTIPO, IPNO, IPNOM, "
                                            "IPFECI, IPFECF) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                             {anio, mes, tipo, numero, nombre, Sql::fechaParam(ini), Sql::fechaParam(fin)},
                             acumulaDonde("AgregaPeriodo"))
           > 0;
}

Resultado Reporte(sPrinter& p, Parametros& par)
{
    Resultado res;
    const tConfigEmpresa& cfg = ConfigEmpresa();
    const int anio = cfg.IGEANO;
    // A listing does not credit hours, even if the caller set both flags.
    const bool acumular = par.acumular && !par.listado;

    // 1. A period is accumulated once a year.
    if (acumular && periodoAcumulado(anio, par.tipo, par.periodo)) {
        kv::MsgBox(QStringLiteral("El período ya esta acumulado."), kv::vbInformation);
        return res;
    }

    // 4. The range: the period's, or the listing's own dates.
    QDate ini, fin;
    QString nombrePeriodo;
    int mes = 0;
    {
        // A period missing from the catalogue leaves both dates invalid, and unless a listing
        // supplies its own, the check below stops the report.
        nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT IPFECI, IPFECF, IPMES, IPNOM FROM [CATALOGO PERIODOS] WHERE IPTIPO = ? AND IPNO = ?"),
                                       {par.tipo, par.periodo}, acumulaDonde("Reporte"));
        if (!rs.ok()) return res;
        if (!rs.eof()) {
            ini = rs.toDate(QStringLiteral("IPFECI"));
            fin = rs.toDate(QStringLiteral("IPFECF"));
            mes = int(rs.toLong(QStringLiteral("IPMES")));
            nombrePeriodo = rs.text(QStringLiteral("IPNOM"));
        }
    }
    if (par.listado) {
        ini = par.desde;
        fin = par.hasta;
    }
    if (!ini.isValid() || !fin.isValid() || fin < ini) {
        kv::MsgBox(QStringLiteral("Seleccione un período."), kv::vbExclamation);
        return res;
    }
    std::vector<bool> festivos;
    int nFestivos = 0;
    // Holds one flag per day counted from ini, the same indexing as the rest days.
    RutinasAsistencia::LeerFestivos(festivos, ini, fin, nFestivos);

    // 5. Conditions: the typed selections (bound), the supervisor, the user's rights, the range.
    kv::FiltroEmpleados filtro;
    const std::pair<QString*, const char*> cajas[] = {{&par.nomina, "EM.NNOMI"},
                                                      {&par.turno, "RM.REG_TURNO"},
                                                      {&par.empleados, "RM.REG_EMPCVE"},
                                                      {&par.cctos, "EM.NCCTO"},
                                                      {&par.deptos, "EM.NDEP"}};
    for (const auto& [texto, columna] : cajas) filtro.seleccion(QString::fromLatin1(columna), *texto);
    // A selection that cannot be understood stops the report here, before a heading is printed or
    // a transaction opened.
    if (!filtro.valido()) {
        kv::MsgBox(filtro.error(), kv::vbExclamation);
        return res;
    }
    QString cond = QStringLiteral("RM.REG_FCH BETWEEN ? AND ?");
    QVariantList vals{Sql::fechaParam(ini), Sql::fechaParam(fin)};
    // The supervisor may be in one of three columns, hence the same value bound three times.
    if (par.supervisor > 0) {
        cond += QStringLiteral(" AND (EM.NSUP1 = ? OR EM.NSUP2 = ? OR EM.NSUP3 = ?)");
        vals << qlonglong(par.supervisor) << qlonglong(par.supervisor) << qlonglong(par.supervisor);
    }
    // The values must be appended in the order their question marks enter cond: range, supervisor,
    // then the filter's own.
    if (const QString f = filtro.condicion(); !f.isEmpty()) {
        cond += QStringLiteral(" AND ") + f;
        vals += filtro.valores();
    }
    // 6.
    const QString orden = par.orden == Alfabetico      ? QStringLiteral(" ORDER BY EM.NNOM, RM.REG_EMPCVE, RM.REG_FCH ASC")
                          : par.orden == Departamental ? QStringLiteral(" ORDER BY EM.NCCTO, EM.NDEP, RM.REG_EMPCVE, RM.REG_FCH ASC")
                                                       : QStringLiteral(" ORDER BY RM.REG_EMPCVE, RM.REG_FCH ASC");
    // Each of the three orders ends in employee and date. The grouping below compares a row only
    // with the last printed employee, and the running balance grows day by day, so an employee's
    // days must come together and in sequence.
    const QString sql = QStringLiteral("SELECT RM.*, EM.NNOMI, EM.NNOM, EM.NCCTO, EM.NDEP, EM.NTURNO, EM.MOVTOS, EM.NHEXTRASCFG, "
                                       "EM.NHEXTRASTOPE, EM.NDATOS_ADICIONALES, EM.NSUP1, EM.NSUP2, EM.NSUP3, EM.NPERCVE, "
                                       "EM.NDIASDESC, EM.NPUESTO_NO FROM [REGISTRO MOVIMIENTOS] AS RM LEFT JOIN "
                                       "[CATALOGO EMPLEADOS] AS EM ON RM.REG_EMPCVE = EM.NTRAB WHERE ")
                        + cond + orden;

    // 2. The listing workbook.
    AcumulaLibro libro;
    if (par.listado && !par.excel.isEmpty()) libro.abrir(par.excel);

    // 7.
    p.Empresa(Insta::CIANOM);
    p.IniciaReporte();
    if (par.listado) p.ModoArchivo();
    p.Titulo(QStringLiteral("Relación de horas extras para acumular tiempo x tiempo"));
    p.FechaEncabezado(par.listado ? ini.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") + fin.toString(QStringLiteral("dd/MM/yyyy"))
                                  : nombrePeriodo);
    p.AgregaEncabezado(QStringLiteral("NOMI|CC |Dp | Empleado|N  o  m  b  r  e                        |Desc   |Fecha     | Trab. | "
                                      "Aut. | Horas p/Acum. "));
    p.AgregaEncabezado(QString());

    cHorario horario;
    // The schedules are loaded once here; the loop uses this same object for the overtime and the
    // worked hours of each day.
    horario.Leer();
    AcumulaDescansos descansos;
    descansos.ini = ini;
    descansos.fin = fin;
    descansos.cache.Leer(ini, 0, true);

    // The credits of one run stand or fall together with the period record.
    nConnection& c = kv::cnn();
    bool enTransaccion = false;
    // Null unless the run accumulates, so the loop may touch it only under acumular.
    std::unique_ptr<AcumulaCreditos> creditos;
    if (acumular) {
        if (!c.beginTrans()) {
            kv::MsgBox(QStringLiteral("No se pudo iniciar la acumulación: ") + c.lastError().description, kv::vbCritical);
            return res;
        }
        enTransaccion = true;
        creditos = std::make_unique<AcumulaCreditos>(anio, ini, fin);
    }
    // Read once the transaction holds the write lock: the credits are written while it is walked.
    nRecordset rs = kv::sql::abrir(sql, vals, acumulaDonde("Reporte"));
    if (!rs.ok()) {
        // Nothing has been credited yet, but the open transaction must be given back before
        // leaving.
        if (enTransaccion) c.rollbackTrans();
        return res;
    }
    // A failed read of the stored movements skips the loop and ends in the rollback below.
    bool falla = creditos && !creditos->ok();
    // Employees already warned about, so that one with many days appears once in avisos.
    QHash<long, bool> sinAlta;
    // Turns false at the first printed day; until then there is no group to close.
    bool primerGrupo = true;
    long ultimo = -1;
    int renglonesGrupo = 0;
    double totalGrupo = 0;
    // Captures by reference, so it prints the count and total as they stand when it is called and
    // has to run before they are reset. The subtotal is left out for a single row or a total of
    // zero; the blank line is not.
    const auto cerrarGrupo = [&] {
        if (renglonesGrupo > 1 && totalGrupo > 0) {
            p.Estilo(11);
            p.Imprime(QStringLiteral("------"), 15, 90);
            p.SaltoLinea();
            p.Imprime(QStringLiteral("Total"), 10, 64);
            p.ImprimeNumero(totalGrupo, 6, 2, false, false, 90);
            p.Estilo(12);
            p.SaltoLinea();
        }
        p.SaltoLinea();
    };
    const bool desUniHrs = cfg.DES_UNIHRS == 1;
    const bool desCfgD = cfg.DES_CFG.trimmed().toUpper() == QLatin1String("D");
    const bool hexHcap = cfg.HEX_HCAP == 1;
    long leidos = 0;
    for (; !falla && !rs.eof(); rs.moveNext()) {
        // Lets the interface handle its events, so that a cancel can arrive during a long run.
        // When accumulating, those events run with the transaction open. A cancel then takes the
        // same way out as a failure.
        if (++leidos % 200 == 0) QCoreApplication::processEvents();
        if (p.Cancelado()) {
            falla = true;
            break;
        }
        const long emp = long(rs.toLong(QStringLiteral("REG_EMPCVE")));
        const QDate dia = rs.toDate(QStringLiteral("REG_FCH"));
        // a. Another payroll type's employee (the listing takes every type).
        if (!par.listado && rs.toLong(QStringLiteral("NNOMI")) / 1000 != par.tipo) continue;
        // b. Additional data.
        const QString datos = rs.text(QStringLiteral("NDATOS_ADICIONALES"));
        // Zero or less switches these two tests off. A row dropped here or by the type test above,
        // where an NNOMI of 2015 gives 2015 / 1000 = 2, enters no group and no total.
        if (par.adicional1 > 0 && acumulaAdicional(datos, 0) != par.adicional1) continue;
        if (par.adicional2 > 0 && acumulaAdicional(datos, 4) != par.adicional2) continue;
        // d.
        if (rs.text(QStringLiteral("MOVTOS")).trimmed().isEmpty() && !sinAlta.contains(emp)) {
            // Only a warning: the employee's days are still counted and credited. It comes after
            // the filters, so it names only employees the report takes.
            sinAlta.insert(emp, true);
            res.avisos << QStringLiteral("El empleado ") + QString::number(emp)
                              + QStringLiteral(" No tiene movimiento de alta o reingreso, por favor verifique");
        }
        // e.
        const int turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
        // Qt numbers the days from Monday as 1 to Sunday as 7.
        const int dow = dia.dayOfWeek();
        const int e1 = int(rs.toLong(QStringLiteral("REG_ENTRADA1"))), s1 = int(rs.toLong(QStringLiteral("REG_SALIDA1")));
        const int e2 = int(rs.toLong(QStringLiteral("REG_ENTRADA2"))), s2 = int(rs.toLong(QStringLiteral("REG_SALIDA2")));
        double extras = horario.CalculaHorasExtras(turno, dow, e1, s1, e2, s2, true, dia, int(rs.toLong(QStringLiteral("NHEXTRASCFG"))),
                                                   int(rs.toLong(QStringLiteral("NHEXTRASTOPE"))), nullptr, emp, false);
        // Without a shift the worked hours are 0, and under DES_UNIHRS that 0 also replaces the
        // computed overtime of a rest day or holiday.
        const double trabajadas =
            turno > 0 ? horario.getHorasXDia(turno, dow, -1, e1, s1, e2, s2, int(rs.toLong(QStringLiteral("NPERCVE")))) : 0;
        // f.
        const bool descanso = descansos.descanso(rs, emp, dia);
        // A day beyond the flags read is taken as no holiday, which keeps the index within the
        // vector.
        const qint64 i = ini.daysTo(dia);
        const bool festivo = i >= 0 && i < qint64(festivos.size()) && festivos[size_t(i)];
        // g. Worked rest days and holidays.
        if (descanso || festivo) {
            // Kept because extras may be overwritten next. With 2 computed and 8 worked hours,
            // DES_UNIHRS alone gives 8, and together with the D setting it gives 10; with neither,
            // the computed 2 stand.
            const double calculadas = extras;
            if (desUniHrs) extras = trabajadas;
            if (desCfgD) extras += calculadas;
        }
        // h.
        const double autorizadas = rs.toDouble(QStringLiteral("REG_HEHORAS"));
        // Only authorised hours are credited, and only when HEX_HCAP is 1; the computed overtime
        // does not limit them. With 3 computed and 2 authorised, 2 are credited; with none
        // authorised, 0.
        const double porAcumular = hexHcap && autorizadas > 0 ? autorizadas : 0;
        // i. A new employee's first printed day closes the group before it: the group's count and
        // total are those of the rows up to the day before (days without overtime included).
        const bool nuevoGrupo = extras > 0 && emp != ultimo;
        // The order matters: the old group is closed with its own figures, then they are cleared,
        // and only then is this row added.
        if (nuevoGrupo && !primerGrupo) cerrarGrupo();
        if (nuevoGrupo) renglonesGrupo = 0, totalGrupo = 0;
        totalGrupo += porAcumular;
        ++renglonesGrupo;
        if (extras > 0) {
            if (nuevoGrupo) {
                primerGrupo = false;
                const QString nombre = rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' '));
                if (par.listado) {
                    // Number and name are written once per group. The day's cells further down
                    // land in the same row, because renglon has not moved yet.
                    if (libro.libro) {
                        libro.celda(1, qlonglong(emp));
                        libro.celda(2, nombre);
                    }
                } else {
                    p.ImprimeNumero(double(rs.toLong(QStringLiteral("NNOMI"))), 4, 0, false, false, 1);
                    p.ImprimeNumero(double(rs.toLong(QStringLiteral("NCCTO"))), 2, 0, false, false, 6);
                    p.ImprimeNumero(double(rs.toLong(QStringLiteral("NDEP"))), 2, 0, false, false, 10);
                    p.ImprimeNumero(double(emp), 9, 0, false, false, 14);
                    p.Imprime(nombre, 40, 24);
                }
                ultimo = emp;
            }
            // A holiday that falls on a rest day is printed as a rest day.
            p.Imprime(descanso ? QStringLiteral("Desc.") : festivo ? QStringLiteral("Fest.") : QString(), 7, 65);
            p.Imprime(dia.toString(QStringLiteral("dd/MM/yyyy")), 10, 73);
            p.ImprimeNumero(extras, 6, 2, false, false, 84);
            p.ImprimeNumero(autorizadas, 6, 2, false, false, 92);
            p.Estilo(11);
            p.ImprimeNumero(porAcumular, 6, 2, false, false, 99);
            p.Estilo(12);
            p.SaltoLinea();
            ++res.dias;
            if (par.listado && libro.libro) {
                libro.celda(3, dia.toString(QStringLiteral("dd/MM/yyyy")));
                libro.celda(4, RutinasAsistencia::FNredo2(extras));
                libro.celda(5, RutinasAsistencia::FNredo2(autorizadas));
                ++libro.renglon;
            }
        }
        // j.
        if (acumular && porAcumular > 0) {
            // The test above does not look at extras, so a day with authorised hours but no
            // overtime is credited without being printed. One failed credit ends the run, since
            // the rollback discards the earlier ones as well.
            if (!creditos->credita(emp, dia, porAcumular)) {
                falla = true;
                break;
            }
            res.acumulado = true;
        }
        // k.
        res.extras += extras;
        // The totals take in the rows that were not printed too, so they can exceed the sum of the
        // printed lines.
        res.autorizadas += autorizadas;
        res.porAcumular += porAcumular;
    }

    // 10. The period record goes with the credits.
    if (!falla && res.acumulado && (!creditos->cierra() || !AgregaPeriodo(anio, mes, par.tipo, par.periodo, nombrePeriodo, ini, fin))) falla = true;
    // A run that credited nothing wrote no period record; it commits an empty transaction and the
    // period can be accumulated later.
    if (enTransaccion) {
        // After a failure the commit is not tried. A refused commit is rolled back as well, and
        // acumulado is cleared so that the caller does not take the period for done.
        if (falla || !c.commitTrans()) {
            c.rollbackTrans();
            res.acumulado = false;
            falla = true;
        }
    }

    // 9.
    if (!primerGrupo) cerrarGrupo();
    // The report is finished even after a failure or a cancel; its totals are then those of the
    // rows reached.
    p.SaltoLinea(2);
    p.Imprime(QStringLiteral("Total :"), 8, 65);
    p.ImprimeNumero(res.extras, 6, 2, false, false, 84);
    p.ImprimeNumero(res.autorizadas, 6, 2, false, false, 92);
    p.ImprimeNumero(res.porAcumular, 6, 2, false, false, 99);
    p.TerminaReporte();
    if (par.listado) {
        // A file that cannot be written shows up in res.ok alone: it concerns the listing, which
        // has no credits to undo and does not reach the message below.
        if (!par.pdf.isEmpty() && !p.RutaSalida(par.pdf)) falla = true;
        if (libro.libro) {
            libro.libro->ajustarColumnas();
            libro.libro->selecciona(1, 1);
            if (!libro.libro->save()) falla = true;
        }
    }
    if (falla && acumular)
        kv::MsgBox(QStringLiteral("La acumulación no se completó; no se acreditó ninguna hora del período."), kv::vbExclamation);
    res.ok = !falla;
    return res;
}

bool importarArchivo(const QString& archivo, Importacion* r, const std::function<void(const QString&)>& progreso)
{
    // r may be null: the results then go to a local object and are dropped. A reused object is
    // cleared before the file is opened, so it holds no old counts even when that fails.
    Importacion vacia;
    Importacion& res = r ? *r : vacia;
    res = Importacion();
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        kv::MsgBox(QStringLiteral("No se ha encontrado el archivo ") + archivo + QLatin1Char('.'), kv::vbExclamation);
        return false;
    }
    struct Linea {
        int anio = 0, tipo = 0;
        long emp = 0;
        double v[5] = {}; // previous, current, used, cancelled, balance
    };
    // The whole file is read and checked before the database is touched, so one bad line means
    // that nothing is imported.
    QList<Linea> lineas;
    QTextStream in(&f);
    if (!in.atEnd()) in.readLine(); // the title line
    for (int n = 2; !in.atEnd(); ++n) {
        const QString texto = in.readLine();
        if (texto.trimmed().isEmpty()) continue;
        const QStringList c = texto.split(QLatin1Char(','));
        bool ok = c.size() >= 8;
        double v[8] = {};
        // Stops at the first value that does not read as a number, and an empty cell does not. The
        // decimal mark is a point whatever the system's locale. Columns after the eighth are
        // ignored.
        for (int i = 0; ok && i < 8; ++i) v[i] = c[i].trimmed().toDouble(&ok);
        // Year and employee must be whole numbers from 1 up, and the type 1 or 2: an employee of
        // 12.5 or a type of 3 is refused.
        if (ok) ok = v[0] >= 1 && v[6] >= 1 && (v[7] == 1 || v[7] == 2) && v[0] == int(v[0]) && v[6] == double(qint64(v[6]));
        if (!ok) {
            kv::MsgBox(QStringLiteral("El renglón %1 del archivo no tiene el formato esperado: %2").arg(n).arg(texto), kv::vbExclamation);
            return false;
        }
        // The file's order is year, previous, current, used, cancelled, balance, employee, type;
        // the five amounts move to v[0] through v[4].
        lineas << Linea{int(v[0]), int(v[7]), long(v[6]), {v[1], v[2], v[3], v[4], v[5]}};
    }
    const QVariant ahora = Sql::fechaParam(QDateTime::currentDateTime());
    const qlonglong usuario = Usuario().USER_ID;
    const bool ok = kv::inTransaction(kv::cnn(), [&] {
        for (const Linea& l : lineas) {
            kv::FiltroEmpleados filtro;
            filtro.setEmpleado(l.emp);
            nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT NTRAB, NNOM FROM [CATALOGO EMPLEADOS]") + filtro.where(),
                                           filtro.valores(), acumulaDonde("importarArchivo"));
            if (!rs.ok()) return false;
            // An employee missing from the catalogue only loses the line, with a warning, and the
            // import goes on. A failed statement returns false and gives up the whole file.
            if (rs.eof()) {
                const QString aviso = QStringLiteral("Empleado: ") + QString::number(l.emp) + QStringLiteral(" no encontrado, por favor verifique");
                res.avisos << aviso;
                kv::MsgBox(aviso, kv::vbInformation);
                continue;
            }
            if (progreso) progreso(QStringLiteral("Importando ") + rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')));
            // The UPDATE and the INSERT both take their values in this order, so one list serves
            // the two; a change here has to be made in both statements.
            const QVariantList valores{l.v[0], l.v[1], l.v[2], l.v[3], l.v[4], ahora, usuario, l.anio, qlonglong(l.emp), l.tipo};
            // Replaces the figures where ActualizaSaldo adds to them, so importing the same file
            // twice leaves the same balances.
            const long n = kv::sql::ejecutar(QStringLiteral("UPDATE [SALDOS ANUALES] SET ANTERIOR = ?, ACTUAL = ?, DISFRUTADA = ?, "
                                                            "CANCELADA = ?, SALDO = ?, FECHA = ?, USUARIOID = ? WHERE IPYEAR = ? "
                                                            "AND ATRAB = ? AND TIPO = ? AND UNI = 0"),
                                             valores, acumulaDonde("importarArchivo"));
            if (n < 0) return false;
            // No row updated means the employee has none yet for that year and type, so it is
            // inserted with the same values.
            if (n == 0 && kv::sql::ejecutar(QStringLiteral("INSERT INTO [SALDOS ANUALES] (ANTERIOR, ACTUAL, DISFRUTADA, CANCELADA, "
                                                           "SALDO, FECHA, USUARIOID, IPYEAR, ATRAB, TIPO, UNI) VALUES "
                                                           "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                                            valores, acumulaDonde("importarArchivo"))
                              <= 0)
                return false;
            ++res.importados;
        }
        return true;
    });
    // The count grew while the transaction was open, and after a failure none of those lines
    // stands. The warnings gathered so far are kept.
    if (!ok) res.importados = 0;
    return ok;
}

// Runs Reporte as a listing on the program's printer, alphabetically and between the caller's
// dates. tipo does not narrow the rows, because a listing takes employees of all payroll types; an
// empty pdf or excel path leaves that output out.
Resultado Reporte_Leer(long supervisor, const QDate& desde, const QDate& hasta, const QString& pdf, const QString& excel, int tipo)
{
    Parametros par;
    par.tipo = tipo;
    par.supervisor = supervisor;
    par.orden = Alfabetico;
    par.acumular = false;
    par.listado = true;
    par.desde = desde;
    par.hasta = hasta;
    par.pdf = pdf;
    par.excel = excel;
    return Reporte(kv::printer(), par);
}

} // namespace AcumulaSaldos
