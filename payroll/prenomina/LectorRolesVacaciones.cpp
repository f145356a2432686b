/*
 * Turns the vacation periods registered for an employee in a roster into payroll concepts. The
 * settings are read once into AjustesRolesVacaciones; for each employee the roster header is
 * looked up first, because its number selects the registrations and its columns give the end dates
 * of the periods. Each accepted registration is converted to days by labour class and key, and
 * then added as enjoyed days, as a text concept and, for type 2, as paid days too.
 */
#include "payroll/prenomina/LectorRolesVacaciones.h"

#include "controls/nConnection.h"
#include "core/Globales.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tConfigEmpresa.h"

namespace kv::payroll {

namespace lectorroles {
const QString kModulo = QStringLiteral("REP_PRENOMINA");
// The concept that carries the descriptive text; it is added whether or not the enjoyed and paid
// concepts are configured.
constexpr int kConceptoTexto = 210;
// Serves both as a roster number, for registrations outside the numbered roster, and as the key
// given to such a registration when it has none.
constexpr int kClaveEspecial = 90;
} // namespace lectorroles

// LeerRolesdeVacaciones does not test usarRoles, so the caller has to decide with it whether to
// call.
AjustesRolesVacaciones AjustesRolesVacaciones::leer(int tipoNomina, int periodoRol)
{
    auto& cfg = ConfigEmpresa();
    const auto n = [&](const char* id) { return int(RutinasAsistencia::dval(cfg.VALOR(QString::fromLatin1(id)))); };
    AjustesRolesVacaciones a;
    a.usarRoles = n("VACROLES") != 0;
    a.anio = cfg.IGEANO;
    a.tipoNomina = tipoNomina;
    a.periodoRol = periodoRol;
    a.cDisfrutadas = n("RVAC_DISF");
    a.cPagadas = n("RVAC_PAGA");
    return a;
}

// Class 1 starts at 14 days and gains 1.4 for each pair of keys, up to 21 from key 11 on; the
// complement adds 7, so key 3 with complement gives 15.4 + 7 = 22.4. Other classes go from 12 to
// 17 and ignore the complement.
double diasPeriodoRol(int clase, int clave, bool complemento)
{
    if (clave == 0) return 0;
    if (clase == 1) {
        // Answered before the complement is considered, so key 90 in class 1 is 7 days with or
        // without it. In the other classes the same key falls to the default of 17.
        if (clave == lectorroles::kClaveEspecial) return 7;
        double d = 21;
        switch (clave) {
        case 1: case 2: d = 14; break;
        case 3: case 4: d = 15.4; break;
        case 5: case 6: d = 16.8; break;
        case 7: case 8: d = 18.2; break;
        case 9: case 10: d = 19.6; break;
        default: break;
        }
        return d + (complemento ? 7 : 0);
    }
    switch (clave) {
    case 1: case 2: return 12;
    case 3: case 4: return 13;
    case 5: case 6: return 14;
    case 7: case 8: return 15;
    case 9: case 10: return 16;
    default: return 17;
    }
}

bool LeerRolesdeVacaciones(long empleado, int clase, int ccto, int depto, int puesto, const AjustesRolesVacaciones& aj,
                           ConceptosPrenomina& conceptos)
{
    const kv::sql::Donde donde(lectorroles::kModulo, QStringLiteral("LeerRolesdeVacaciones"));
    nRecordset rol = kv::sql::abrir(QStringLiteral("SELECT * FROM [ROLES DE VACACIONES] WHERE ROLYEAR = ? AND ROLTIPO = ? "
                                                   "AND ROLPERIODOPAGO = ? AND ROLCLASELABORAL = ?"),
                                    {aj.anio, aj.tipoNomina, aj.periodoRol, clase}, donde);
    if (!rol.ok()) return false;
    const bool hayRol = !rol.eof();
    // Number 0 stands for no roster in this payment period; the start date is then null and the
    // registrations are limited to those with PeriodoRol 90.
    const long numero = hayRol ? long(rol.toLong(QStringLiteral("ROLNUMERO"))) : 0;
    const QDate inicio = hayRol ? rol.toDate(QStringLiteral("ROLFECHAINICIO")) : QDate();

    QString sql = QStringLiteral("SELECT * FROM [REGISTRO DE ROLES VACACIONALES2] WHERE ROLYEAR = ? AND RolEmpCve = ? "
                                 "AND RolTipoNomina = ? AND ");
    // The values must follow the order of the question marks, which is why the roster number is
    // appended together with its condition.
    QVariantList valores {aj.anio, qlonglong(empleado), aj.tipoNomina};
    if (numero == 0) {
        sql += QStringLiteral("(PeriodoRol = 90)");
    } else {
        sql += QStringLiteral("(PeriodoRol = ? OR PeriodoRol = 90)");
        valores << qlonglong(numero);
    }
    nRecordset rs = kv::sql::abrir(sql, valores, donde);
    if (!rs.ok()) return false;
    const auto ddmm = [](const QDate& d) { return d.toString(QStringLiteral("ddMMyyyy")); };
    for (; !rs.eof(); rs.moveNext()) {
        // Registrations with status 3 add no concepts.
        if (rs.toLong(QStringLiteral("RolEstatus")) == 3) continue;
        int clave = int(rs.toLong(QStringLiteral("PeriodoClave")));
        const long periodoRol = long(rs.toLong(QStringLiteral("PeriodoRol")));
        // Roster 90 registrations are not tied to a numbered roster, so the query returns those of
        // other payment periods too; here only those of the period being paid go on.
        if (periodoRol == lectorroles::kClaveEspecial) {
            if (rs.toLong(QStringLiteral("RolPeriodoPago")) != aj.periodoRol) continue;
            if (clave == 0) clave = lectorroles::kClaveEspecial;
        }
        const bool complemento = rs.toLong(QStringLiteral("PeriodoComplemento")) == 1;
        const double dias = diasPeriodoRol(clase, clave, complemento);
        // A period without a key has no end-date column: it has no end date.
        QDate finPeriodo;
        if (numero != 0 && clave > 0) {
            // The end date sits in a column of the roster row named after the key: key 3 with
            // complement reads ROLFECHAFIN3COM. Keys above 10 share column 11, so key 90 reads
            // ROLFECHAFIN11.
            const QString col = QStringLiteral("ROLFECHAFIN") + QString::number(clave > 10 ? 11 : clave) +
                                (complemento ? QStringLiteral("COM") : QString());
            if (!rol.hasField(col)) {
                // A missing column ends the read with an error; concepts added for earlier
                // registrations remain in conceptos.
                ManejaError(lectorroles::kModulo, QStringLiteral("LeerRolesdeVacaciones"), col);
                return false;
            }
            finPeriodo = rol.toDate(col);
        }
        const bool conFin = finPeriodo.isValid() && !Sql::isZeroDate(finPeriodo);
        // Key, complement mark and roster number: key 3 with complement in roster 12 gives
        // "3,CC,12". Type 1 periods with an end date add the dates as ddMMyyyy, start and end
        // joined by a hyphen, or the end alone when the start is unknown.
        QString texto = QString::number(clave) + (complemento ? QStringLiteral(",CC,") : QStringLiteral(",SC,")) +
                        QString::number(periodoRol);
        const long tipo = long(rs.toLong(QStringLiteral("PeriodoTipo")));
        if (tipo == 1 && conFin && periodoRol != lectorroles::kClaveEspecial) {
            texto += QLatin1Char(',');
            if (inicio.isValid() && !Sql::isZeroDate(inicio)) texto += ddmm(inicio) + QLatin1Char('-');
            texto += ddmm(finPeriodo);
        }
        const auto agrega = [&](int concepto, double u, double importe, const QString& serie) {
            // A concept left unconfigured reads as 0 and is skipped here, without affecting the
            // others.
            if (concepto <= 0) return;
            conceptos.AgregaConcepto(concepto, u, importe, serie, 0, ccto, depto, inicio, true, false, false, puesto, 0, QString(),
                                     QString(), QString());
        };
        agrega(aj.cDisfrutadas, dias, 0, QString());
        agrega(lectorroles::kConceptoTexto, dias, 0, texto);
        // Type 2 is paid in addition to being enjoyed. Its second text concept carries the days in
        // the amount instead of the units, which tells it apart from the first.
        if (tipo == 2) {
            agrega(aj.cPagadas, dias, 0, QString());
            agrega(lectorroles::kConceptoTexto, 0, dias, texto);
        }
    }
    return true;
}

} // namespace kv::payroll
