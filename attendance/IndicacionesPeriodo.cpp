/*
 * Loads the period catalogue into one Tipo per payroll type and stores the numbers chosen from it
 * as the session user's current periods. leer fills the array in one ordered pass and asks
 * BuscaPeriodoSegunFechaActual for the period of the day; tope, buscar and ajustar then work on
 * that loaded data without further queries. aceptar hands the chosen numbers to the user object.
 */
#include "attendance/IndicacionesPeriodo.h"

#include "core/Db.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/mEngine.h"
#include "core/tUsuarios.h"

namespace kv::attendance::indicaciones {

namespace {
const QString kModIndicaciones = QStringLiteral("PRO_INDICACIONES");

// A month code in two characters: a number with a leading zero, a letter right-aligned.
QString codigoMes(const QString& v)
{
    const QString t = v.trimmed();
    bool numero = false;
    t.toInt(&numero);
    return numero ? RutinasAsistencia::PadCero(t, 2) : RutinasAsistencia::PadR(t, 2);
}
} // namespace

QString Periodo::mesCodigoMostrado() const
{
    return mesCodigo.trimmed() == QLatin1String("U") ? QStringLiteral("Último") : mesCodigo;
}

int Tipo::tope() const
{
    // The last element is the highest only because leer reads in IPNO order within each type.
    return periodos.isEmpty() ? 0 : periodos.last().numero;
}

const Periodo* Tipo::buscar(int numero) const
{
    for (const Periodo& p : periodos)
        if (p.numero == numero) return &p;
    return nullptr;
}

int BuscaPeriodoSegunFechaActual(int tipo, const QDate& hoy)
{
    // A failure here only means no period is highlighted: nothing is reported.
    nRecordset rs = kv::cnn().open(QStringLiteral("SELECT IPFECI, IPFECF, IPNO FROM [Catalogo periodos] WHERE IPTIPO = ? ORDER BY IPNO"),
                                   {tipo});
    // Both end dates belong to the period. Where two periods overlap, the lower number wins, as
    // the rows come in IPNO order.
    for (; !rs.eof(); rs.moveNext())
        if (rs.toDate(QStringLiteral("IPFECI")) <= hoy && hoy <= rs.toDate(QStringLiteral("IPFECF")))
            return int(rs.toLong(QStringLiteral("IPNO")));
    return 0;
}

bool leer(std::array<Tipo, kTipos + 1>& tipos, const QDate& hoy)
{
    tipos = {};
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT IPTIPO, IPNO, IPNOM, IPMES, IPMESP FROM [CATALOGO PERIODOS] WHERE IPTIPO < 6 "
                                                  "ORDER BY IPTIPO, IPNO"),
                                   {}, kv::sql::Donde::sinSentencia(kModIndicaciones, QStringLiteral("Form_Load")));
    if (!rs.ok()) return false;
    for (; !rs.eof(); rs.moveNext()) {
        const int t = int(rs.toLong(QStringLiteral("IPTIPO")));
        // The query bounds IPTIPO only from above, so types below 1 are dropped before they index
        // the array.
        if (t < 1) continue;
        Tipo& tipo = tipos[size_t(t)];
        // The count goes on past kMaxPeriodos: with 100 rows cuenta ends at 100 while periodos
        // holds 98. Testing for 1 runs the date lookup once per type.
        if (++tipo.cuenta == 1) tipo.hoy = BuscaPeriodoSegunFechaActual(t, hoy);
        if (tipo.cuenta > kMaxPeriodos) continue;
        Periodo p;
        p.numero = int(rs.toLong(QStringLiteral("IPNO")));
        p.mes = int(rs.toLong(QStringLiteral("IPMES")));
        p.mesCodigo = codigoMes(rs.text(QStringLiteral("IPMESP")));
        p.nombre = rs.text(QStringLiteral("IPNOM"));
        tipo.periodos.append(p);
    }
    return true;
}

int ajustar(const Tipo& t, int numero)
{
    // With a highest period of 26, 30 becomes 26 and -1 becomes 0. Without periods the result is
    // 0, for which buscar may give nullptr.
    return std::clamp(numero, 0, t.tope());
}

void aceptar(const std::array<int, kTipos + 1>& numeros)
{
    tUsuarios& u = Usuario();
    u.SET_PROCESO_CLAVE(1);
    for (int t = 1; t <= kTipos; ++t) u.SET_IPNO(t, numeros[size_t(t)]);
    u.SET_NOMINA_PROCESO(1);
    u.Update();
    u.ModificaMenu();
    mEngine::InicializarFormas(false);
}

} // namespace kv::attendance::indicaciones
