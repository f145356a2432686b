/*
 * Builds a JSON list with one entry per employee and day of a date range, and sends it to the
 * kiosk. A single query returns employees joined to their movement rows, ordered by employee and
 * date, and the loop walks it once. For each new employee it loads day tables of active and rest
 * days, then emits the stored rows and fills the dates between them. Both kinds of day share the
 * running employee state, so days must be handled in ascending order.
 */
#include "devices/kiosko/ExportaChecadasKiosko.h"

#include "core/FiltroEmpleados.h"
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tUsuarios.h"
#include "devices/Relojes.h"
#include "engine/RutinasAsistenciaMotor.h"
#include "engine/cHorario.h"
#include "engine/tCacheEmpDescansos.h"

#include <QCoreApplication>
#include <vector>

namespace kv::kiosko {

namespace {

const QString kExpModulo = QStringLiteral("UT_EXPORTACHECADASKIOSKO");

// One employee's day tables over the range (index 0 = the start date).
struct ExpEmpleado {
    long ntrab = 0;
    // Both tables are indexed by days since the start date, so each needs one element for every
    // day of the range.
    std::vector<bool> activos, descansos;
    bool flotante = false;
    int n = 0; // rest days per week of a floating rest
    // Starting at -1 makes the first day handled always open a new week, since real week numbers
    // begin at 0.
    int semana = -1, convertidos = 0;
};

// Makes one entry of the exported list. Punch times are passed as ready text, with an empty string
// for a missing punch, so all four Checada keys are present in each entry.
JSON::Dict expRegistro(long ntrab, const QDate& d, const QString& estatus, const QString c[4], int retardo, double extras,
                       int turno)
{
    JSON::Dict r;
    r.insert(QStringLiteral("Empleado"), qlonglong(ntrab));
    r.insert(QStringLiteral("Fecha"), d.toString(QStringLiteral("yyyy-MM-dd")));
    r.insert(QStringLiteral("Estatus"), estatus);
    for (int k = 0; k < 4; ++k) r.insert(QStringLiteral("Checada%1").arg(k + 1), c[k]);
    r.insert(QStringLiteral("RetardoMinutos"), retardo);
    r.insert(QStringLiteral("HorasExtras"), extras);
    r.insert(QStringLiteral("Turno"), turno);
    return r;
}

// Floating rest: an absence becomes a rest day while the week's conversions stay below the limit.
void expFlotante(ExpEmpleado& e, int i, int limite, QString& estatus)
{
    if (!e.flotante) return;
    // Weeks run from the start of the range, not from a fixed weekday: indexes 0 to 6 are week 0
    // and 7 to 13 are week 1. A range starting on a Thursday therefore has weeks from Thursday to
    // Wednesday. The count is only right if days arrive in order, as a return to an earlier week
    // would reset it.
    const int semana = i / 7;
    if (semana != e.semana) {
        e.semana = semana;
        e.convertidos = 0;
    }
    if (estatus == QLatin1String("Falta") && e.convertidos < limite) {
        estatus = QStringLiteral("Descanso");
        ++e.convertidos;
    }
}

} // namespace

void ExportaChecadas::avisar(const QString& texto, int icono)
{
    // With a log callback set, messages go there and no box interrupts the run.
    if (log)
        log(texto);
    else
        kv::MsgBox(texto, icono);
}

// Returns the number of employees gathered, and 0 on a bad range or a failed query, in which case
// cuerpo stays empty. fin is taken by reference because a range that is too long is shortened
// here, and the caller sees the new end.
int ExportaChecadas::armaJsonChecadasKronvale(long empleado, const QDate& ini, QDate& fin, JSON::Dict& cuerpo)
{
    cuerpo = JSON::Dict();
    if (!ini.isValid() || !fin.isValid() || ini > fin) {
        avisar(QStringLiteral("La fecha inicial es mayor a la fecha final. Por favor verifique."), kv::vbExclamation);
        return 0;
    }
    if (ini.daysTo(fin) > 191) {
        avisar(QStringLiteral("No se pueden generar más de 191 días en el reporte."), kv::vbInformation);
        fin = ini.addDays(190);
    }
    const int dias = int(ini.daysTo(fin)) + 1;
    std::vector<bool> festivos;
    int nf = 0;
    RutinasAsistencia::LeerFestivos(festivos, ini, fin, nf);
    // Guarantees an element for each day, as the later lookups index without checking; days added
    // here are not holidays.
    festivos.resize(size_t(dias), false);
    tCacheEmpDescansos cache;
    cache.Leer(fin, empleado, true);
    cHorario horario;
    const bool derecho4 = Usuario().Permiso(4);
    const bool baseRet2 = RutinasAsistencia::lVal(RutinasAsistencia::RegisterGet(QStringLiteral("IPBASERET"))) == 2;
    const bool edicion20 = Insta::swEmpresa == Insta::kEdicion20;

    // Employees outside the user's rights are never read.
    kv::FiltroEmpleados filtro(QStringLiteral("EM"));
    // Zero or a negative number leaves the filter at every employee the user may see.
    if (empleado > 0) filtro.setEmpleado(empleado);
    // The dates are limited inside the joined subquery so that employees without movements in the
    // range still come back, with a null REG_FCH. The same limit in the outer WHERE would drop
    // them, and their days would be missing from the export.
    QString sql = QStringLiteral("SELECT EM.*, RM.* FROM [CATALOGO EMPLEADOS] AS EM LEFT JOIN (SELECT * FROM [REGISTRO MOVIMIENTOS] "
                                 "WHERE REG_FCH BETWEEN ? AND ?) AS RM ON RM.REG_EMPCVE = EM.NTRAB WHERE COALESCE(EM.NNOVALIDAR, 0) = ")
                  + Sql::SqlTrue(false) + QStringLiteral(" AND EM.NVIGENTE = ") + Sql::SqlTrue(true);
    // Placeholders are filled by position: the two dates belong to the subquery, which comes first
    // in the text, so the filter's values must be appended after them.
    QVariantList params{Sql::fechaParam(ini), Sql::fechaParam(fin)};
    if (!filtro.condicion().isEmpty()) {
        sql += QStringLiteral(" AND ") + filtro.condicion();
        params += filtro.valores();
    }
    sql += QStringLiteral(" ORDER BY EM.NTRAB, RM.REG_FCH");
    nRecordset rs = kv::sql::abrir(sql, params, kv::sql::Donde(kExpModulo, QStringLiteral("armaJsonChecadasKronvale")));
    if (!rs.ok()) return 0;

    QVariantList lista;
    int empleados = 0;
    int modoMsg = 1;
    ExpEmpleado e;
    QDate esperada;
    // Days without a row, from esperada up to hasta, stopping at the first day after today.
    const auto llenar = [&](const QDate& hasta) {
        for (QDate d = esperada; d <= hasta; d = d.addDays(1)) {
            if (d > hoy) break;
            const int i = int(ini.daysTo(d));
            QString estatus;
            // Outside the employee's active days the status is fixed, and neither the floating
            // rest nor the edition rule below applies.
            if (!e.activos[size_t(i)]) {
                estatus = QStringLiteral("Baja");
            } else {
                int tipo = 0;
                estatus = RutinasAsistencia::Estatus2(&rs, d, e.descansos[size_t(i)], true, false, festivos[size_t(i)], false,
                                                      false, tipo, rs.toLong(QStringLiteral("NNOVALIDAR")) != 0);
                expFlotante(e, i, e.n, estatus);
                // In this edition rest days are sent with an empty status, and on weekdays
                // numbered 6 and 7 so is any status not starting with "D". A "Falta" on day 6
                // becomes empty, while on day 3 it stays.
                if (edicion20) {
                    const int dow = RutinasAsistencia::DiaSemana(d);
                    if (estatus == QLatin1String("Descanso"))
                        estatus.clear();
                    else if (!estatus.startsWith(QLatin1Char('D')) && (dow == 6 || dow == 7))
                        estatus.clear();
                }
            }
            const QString vacias[4];
            lista << QVariant::fromValue(expRegistro(e.ntrab, d, estatus, vacias, 0, 0, 0));
        }
    };
    const auto cargar = [&](long ntrab, bool avisarSinAlta) {
        // Starts from a fresh record so that no week count or rest table carries over from the
        // previous employee.
        e = ExpEmpleado();
        e.ntrab = ntrab;
        e.activos.assign(size_t(dias), false);
        QString movtos = rs.text(QStringLiteral("MOVTOS"));
        // Without movements all days stay inactive, so the employee is exported as "Baja"
        // throughout. The message appears only for employees who also have no rows in the range.
        if (movtos.trimmed().isEmpty()) {
            if (avisarSinAlta) {
                const QString m = QStringLiteral("El empleado ") + QString::number(ntrab)
                                  + QStringLiteral(" No tiene movimiento de alta o reingreso. Por favor verifique");
                if (log)
                    log(m);
                else
                    RutinasAsistencia::SendErrMsg(m, modoMsg);
            }
        } else {
            RutinasAsistencia::GetDiasMovimientos_IMSS(ini, fin, movtos, e.activos);
        }
        int cuenta = 0, programado = 0;
        bool variable = false;
        cache.Buscar(ntrab, ini, fin, rs.text(QStringLiteral("NDIASDESC")), int(rs.toLong(QStringLiteral("NCCTO"))),
                     int(rs.toLong(QStringLiteral("NDEP"))), e.descansos, nullptr, cuenta, e.flotante,
                     int(rs.toLong(QStringLiteral("NPUESTO_NO"))), variable, programado);
        e.descansos.resize(size_t(dias), false);
        e.n = cuenta;
        esperada = ini;
        ++empleados;
    };

    long actual = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const long ntrab = rs.toLong(QStringLiteral("NTRAB"));
        if (ntrab != actual) {
            // The previous employee's remaining days must be filled before cargar replaces e and
            // esperada.
            if (actual != 0) llenar(fin);
            QCoreApplication::processEvents();
            actual = ntrab;
            const bool sinFilas = rs.isNull(QStringLiteral("REG_FCH"));
            cargar(ntrab, sinFilas);
            if (sinFilas) continue; // filled at the next employee or at the end
        }
        const QDate d = rs.toDate(QStringLiteral("REG_FCH"));
        if (!d.isValid() || d < ini || d > fin) continue;
        // Fills the gap before this row. If esperada is the 3rd and the row is of the 6th, the 3rd
        // to the 5th are written first and esperada moves to the 7th.
        if (esperada < d) llenar(d.addDays(-1));
        esperada = d.addDays(1);
        const int i = int(ini.daysTo(d));
        const int turno = int(rs.toLong(QStringLiteral("REG_TURNO")));
        const int v[4] = {int(rs.toLong(QStringLiteral("REG_ENTRADA1"))), int(rs.toLong(QStringLiteral("REG_SALIDA1"))),
                          int(rs.toLong(QStringLiteral("REG_ENTRADA2"))), int(rs.toLong(QStringLiteral("REG_SALIDA2")))};
        QString c[4];
        for (int k = 0; k < 4; ++k) c[k] = v[k] == 0 ? QString() : RutinasAsistencia::IntTime2str(v[k]);
        QString estatus;
        int tipo = 0;
        if (!e.activos[size_t(i)]) {
            estatus = QStringLiteral("Baja");
        } else {
            estatus = RutinasAsistencia::Estatus2(&rs, d, e.descansos[size_t(i)], false, false, festivos[size_t(i)], false, false,
                                                  tipo, rs.toLong(QStringLiteral("NNOVALIDAR")) != 0);
            expFlotante(e, i, 7 - e.n, estatus);
            // Cuts at the first "X", not just the last letter, so a text ending in "XX" loses
            // both.
            if (estatus.endsWith(QLatin1Char('X'))) estatus = estatus.left(estatus.indexOf(QLatin1Char('X')));
        }
        int retardo = 0;
        double extras = 0;
        // Without right 4 the lateness and the overtime are sent as 0.
        if (derecho4) {
            const int dow = RutinasAsistencia::DiaSemana(d);
            // minutosTarde gets the times divided by ten with the remainder dropped, so 4805 goes
            // in as 480, while CalculaHorasExtras below takes the stored values unchanged.
            retardo = horario.minutosTarde(turno, dow, v[0] / 10, v[1] / 10, v[2] / 10, v[3] / 10);
            if (retardo < 0 || tipo == 7) retardo = 0;
            extras = horario.CalculaHorasExtras(turno, dow, v[0], v[1], v[2], v[3], false, d,
                                                int(rs.toLong(QStringLiteral("NHEXTRASCFG"))),
                                                int(rs.toLong(QStringLiteral("NHEXTRASTOPE"))), nullptr, e.ntrab, false);
            // With IPBASERET at 2, a late day earns no overtime. This comes after lateness has
            // been reset for negative results and for tipo 7, so those days keep theirs.
            if (baseRet2 && retardo > 0) extras = 0;
        }
        lista << QVariant::fromValue(expRegistro(e.ntrab, d, estatus, c, retardo, extras, turno));
    }
    // The last employee has no successor to trigger the fill, so it is done here; actual is still
    // 0 when the query returned nothing.
    if (actual != 0) llenar(fin);

    cuerpo = Kiosko::base();
    cuerpo.insert(QStringLiteral("ListaChecadasKronvale"), lista);
    return empleados;
}

QString ExportaChecadas::ExportaChecadasAKiosko(long empleado, const QDate& ini, const QDate& fin)
{
    Globales::AgregarComentario(QStringLiteral("Iniciando exportación de checadas a Kiosko Web Paylorn"), Relojes::Rich1());
    // Reset first, so a run that sends nothing does not report the counts of the previous one.
    m_conteo = Kiosko::Conteo();
    JSON::Dict cuerpo;
    // A copy, because building the list may shorten the end date and fin is constant here.
    QDate hasta = fin;
    if (armaJsonChecadasKronvale(empleado, ini, hasta, cuerpo) > 0) m_conteo = Kiosko::EnviarJson(cuerpo, log);
    // Counts are padded to five places, so 12 is shown with three spaces before it. When both are
    // zero, whether nothing was sent or nothing changed, the text below is returned instead.
    if (m_conteo.actualizados + m_conteo.nuevos > 0)
        return QStringLiteral("Registros actualizados: ") + QString::number(m_conteo.actualizados).rightJustified(5)
               + QStringLiteral("     |Registros nuevos: ") + QString::number(m_conteo.nuevos).rightJustified(5);
    return QStringLiteral("No se actualizó ningún registro.|Revise si existe el empleado en el Kiosko");
}

} // namespace kv::kiosko
