/*
 * Turns the kiosk's answer for a date range into attendance records. importar checks the dates,
 * sends the body made by cuerpo and hands the received items to aplicar, which can also be called
 * directly with items already at hand. aplicar reloads the employee table and the incidence
 * catalogue, then routes each item to lateness, vacation or incidence writing. Only items whose
 * write reports success reach filas, the list the caller shows afterwards.
 */
#include "devices/kiosko/ImportaKiosko.h"

#include "core/Kiosko.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/tCacheIncidencias.h"
#include "devices/kiosko/AplicaKiosko.h"

namespace kv::kiosko {

namespace {

const QString kImpModulo = QStringLiteral("KIOSKO_EXPORTA");

// "YYYY-MM-DD" at the start of a kiosk date.
QDate impFecha(const QString& texto)
{
    // Cutting to ten characters drops a time part such as "T08:30:00"; text that does not fit the
    // format gives an invalid QDate, which the callers test for.
    return QDate::fromString(texto.left(10), QStringLiteral("yyyy-MM-dd"));
}

// The stored time (HHMM × 10 + 2) of the "HH:MM" after the "T" of a kiosk date; 0 without one.
int impHora(const QString& texto)
{
    // "2024-05-06T08:30" has its T at index 10, so h is "08:30" and the result is (8 * 100 + 30) *
    // 10 + 2 = 8302. Midnight gives 2, which keeps it distinct from the 0 of a missing or
    // unreadable time.
    const int t = int(texto.indexOf(QLatin1Char('T')));
    if (t < 0) return 0;
    const QString h = texto.mid(t + 1, 5);
    bool okH = false, okM = false;
    const int hh = h.left(2).toInt(&okH), mm = h.mid(3, 2).toInt(&okM);
    if (!okH || !okM) return 0;
    return (hh * 100 + mm) * 10 + 2;
}

long impCvacacion()
{
    return RutinasAsistencia::lVal(RutinasAsistencia::RegisterGet(QStringLiteral("CVACACION")));
}

} // namespace

JSON::Dict ImportaKiosko::cuerpo(const QDate& ini, const QDate& fin)
{
    JSON::Dict d = Kiosko::base();
    d.insert(QStringLiteral("FechaInicio"), ini.toString(QStringLiteral("yyyy-MM-dd")));
    d.insert(QStringLiteral("FechaFin"), fin.toString(QStringLiteral("yyyy-MM-dd")));
    // Sent only when a vacation concept is configured; aplicar compares conceptoNomina with this
    // same setting to recognise vacations.
    const long vac = impCvacacion();
    if (vac > 0) d.insert(QStringLiteral("ConceptoVacaciones"), qlonglong(vac));
    return d;
}

bool ImportaKiosko::cargarEmpleados()
{
    // Cleared before the query, so a failed read leaves no employees from an earlier run. The key
    // is NTRAB, the number the items carry as "empleado".
    m_empleados.clear();
    nRecordset rs = kv::sql::abrir(QStringLiteral("Select ntrab, NEMP, NNOMI from [Catalogo Empleados] order by ntrab"), {},
                                   kv::sql::Donde(QStringLiteral("KIOSKO_IMPORTA"), QStringLiteral("CargarEmpleados")));
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext())
        m_empleados.insert(rs.toLong(QStringLiteral("NTRAB")), {rs.toLong(QStringLiteral("NEMP")), rs.toLong(QStringLiteral("NNOMI"))});
    return true;
}

bool ImportaKiosko::importar(const QDate& ini, const QDate& fin)
{
    filas.clear();
    if (!ini.isValid() || !fin.isValid()) {
        kv::MsgBox(QStringLiteral("Favor de indicar un rango de fechas."), kv::vbExclamation, QStringLiteral("Kronvale"));
        return false;
    }
    if (ini > fin) {
        kv::MsgBox(QStringLiteral("Verifique el rango de fechas que sea correcto."), kv::vbExclamation, QStringLiteral("Kronvale"));
        return false;
    }
    // The flag decides whether there was an answer, not the size of the list.
    bool lista = false;
    const QVariantList items = Kiosko::ObtenerJson(cuerpo(ini, fin), &lista);
    if (!lista) {
        kv::MsgBox(QStringLiteral("No se encontró información en este periodo."), kv::vbExclamation, QStringLiteral("Kronvale"));
        return false;
    }
    aplicar(items);
    kv::MsgBox(QStringLiteral("Proceso terminado."), kv::vbInformation);
    return true;
}

void ImportaKiosko::aplicar(const QVariantList& items)
{
    filas.clear();
    if (!cargarEmpleados()) return;
    tCacheIncidencias incidencias;
    incidencias.Leer();
    const long vacacion = impCvacacion();
    long ultimo = 0;
    for (const QVariant& v : items) {
        const JSON::Dict it = v.value<JSON::Dict>();
        const long emp = long(it.value(QStringLiteral("empleado")).toLongLong());
        const auto e = m_empleados.constFind(emp);
        // Items of employees not in the catalogue are skipped without a message and do not appear
        // in filas.
        if (e == m_empleados.constEnd()) continue;
        const long concepto = long(it.value(QStringLiteral("conceptoNomina")).toLongLong());
        double unidades = it.value(QStringLiteral("unidadImporte")).toDouble();
        if (unidades <= 0) unidades = 1;
        const QString fecha = it.value(QStringLiteral("fecha")).toString();
        const QDate ini = impFecha(fecha);
        // The service always sends a date; an item without one cannot be placed.
        if (!ini.isValid()) continue;
        // Whole days, at least one: 2.5 units round to 3 and 0.3 rounds to 0, which is raised to
        // 1. The unrounded value stays in f.unidades.
        const int dias = std::max(1, int(qRound(unidades)));
        FilaImportada f;
        f.empleado = emp;
        f.fecha = ini;
        f.unidades = unidades;
        f.nemp = e->nemp;
        f.nnomi = e->nnomi;
        bool escrito = false;
        // The order matters: an item flagged as justified lateness is never taken as a vacation,
        // whatever its concept. The vacacion > 0 test in the next branch keeps items without a
        // concept (0) from matching a setting that is not configured.
        if (it.value(QStringLiteral("justificaRetardo")).toBool()) {
            f.tipo = QStringLiteral("Retardo justificado");
            escrito = justificarRetardos(emp, ini, dias, kImpModulo);
        } else if (vacacion > 0 && concepto == vacacion) {
            f.tipo = QStringLiteral("Vacaciones");
            escrito = aplicarVacacion(emp, ini, unidades, ultimo, kImpModulo);
        } else {
            const int clave = int(it.value(QStringLiteral("permisoEspecialClave")).toLongLong());
            // Buscar also loads the record found: Nombre and TIPOMOV below belong to this clave.
            // An unknown clave drops the item.
            if (!incidencias.Buscar(clave)) continue;
            f.tipo = incidencias.Nombre;
            int hIni = 0, hFin = 0, n = dias;
            double horas = 0;
            // The end day is inclusive: 3 days from the 10th end on the 12th.
            QDate fin = ini.addDays(dias - 1);
            if (incidencias.TIPOMOV < 3) {
                // Partial permit: hours of one day, with its times.
                horas = unidades;
                n = 1;
                hIni = impHora(fecha);
                const QVariant ff = it.value(QStringLiteral("fechaFin"));
                if (ff.isValid() && !ff.isNull() && !ff.toString().isEmpty()) {
                    hFin = impHora(ff.toString());
                    const QDate df = impFecha(ff.toString());
                    if (df.isValid()) fin = df;
                }
                f.tipo = QStringLiteral("Permiso parcial: ") + incidencias.Nombre;
            }
            escrito = aplicarIncidencia(emp, ini, fin, n, clave, hIni, hFin, horas,
                                        incidencias.TIPOMOV == 7 || incidencias.TIPOMOV == 8, kImpModulo);
        }
        if (escrito) filas << f;
    }
}

} // namespace kv::kiosko
