/*
 * Gathers what the cash desk needs to know about an employee and a dish, and returns it as plain
 * structs. Each reader starts from a struct of defaults and returns it untouched when the row
 * isn't found, so callers must test existe before using the rest. Whether a terminated employee or
 * an inactive dish may be sold to or sold is left to the caller.
 */
#include "production/comedor/CajaComedor.h"

#include "controls/nConnection.h"
#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"
#include "core/tCacheCCostos.h"
#include "production/comedor/Comedor.h"
#include "production/comedor/VentaComedor.h"

namespace kv::production::comedor {

namespace {
const QString kCajaModulo = QStringLiteral("COM_Consumos");
}

// With 5 digits, "0012345" gives 12345. Blanks are trimmed first, as they would otherwise take up
// places in the count. Text that isn't a number gives 0.
long NumeroGafete(const QString& texto, int digitos)
{
    const QString t = texto.trimmed();
    // Without a digit count the number is taken as typed.
    if (digitos <= 0 || t.size() <= digitos) return t.toLong();
    return t.right(digitos).toLong();
}

EmpleadoCaja LeeEmpleado(nConnection& c, long numero, const QDate& fecha, tCacheCCostos* cache)
{
    EmpleadoCaja e;
    nRecordset rs = kv::sql::abrir(c, QStringLiteral("SELECT NVIGENTE, NNOMI, NCCTO, NDEP FROM [Catalogo Empleados] WHERE NTRAB = ?"),
                                   {qlonglong(numero)}, kv::sql::Donde(kCajaModulo, QStringLiteral("VerificaEmpleado")));
    if (rs.eof()) return e;
    e.existe = true;
    e.vigente = rs.toBool(QStringLiteral("NVIGENTE"));
    e.nomina = long(rs.toLong(QStringLiteral("NNOMI")));
    e.ccto = long(rs.toLong(QStringLiteral("NCCTO")));
    e.dep = long(rs.toLong(QStringLiteral("NDEP")));
    e.ccTexto = RutinasAsistencia::PadCero(qlonglong(e.ccto), RutinasAsistencia::GetCCDP_NIVELES(1)) + QLatin1Char(' ')
                + RutinasAsistencia::PadCero(qlonglong(e.dep), RutinasAsistencia::GetCCDP_NIVELES(2));
    // The cache is optional, and without it the names stay empty. Department 0 looks up the cost
    // centre itself.
    if (cache) {
        if (cache->Buscar(e.ccto, 0)) e.ccNombre = cache->m_ICDNOM;
        if (cache->Buscar(e.ccto, e.dep)) e.depNombre = cache->m_ICDNOM;
    }
    e.conLimite = VentaComedor::LimiteDiario(c, e.nomina, e.limite);
    // A limit of 100 with 35 consumed on that date leaves 65. Without a limit saldo stays 0, so
    // conLimite must be read first.
    if (e.conLimite) e.saldo = e.limite - VentaComedor::ConsumoDia(c, numero, fecha);
    nRecordset sub = kv::sql::abrir(c, QStringLiteral("SELECT * FROM [Comedor Subsidios]"), {},
                                    kv::sql::Donde(kCajaModulo, QStringLiteral("VerificaEmpleado")));
    // The first subsidy whose list holds the employee's payroll is the one shown. An amount goes
    // through importe; a percentage of 12.5 reads "12.5%".
    for (; !sub.eof(); sub.moveNext()) {
        if (!listaContiene(sub.text(QStringLiteral("SUB_AplicaNomina")), e.nomina)) continue;
        const double v = sub.toDouble(QStringLiteral("SUB_Valor"));
        e.subsidio = sub.text(QStringLiteral("SUB_ValorPorcentaje")) == QLatin1String("V") ? importe(v) : QString::number(v) + QLatin1Char('%');
        break;
    }
    return e;
}

// A dish is found by concessionaire and code together, so a code belonging to another
// concessionaire doesn't match.
PlatilloCaja LeePlatillo(nConnection& c, int concesionario, long codigo)
{
    PlatilloCaja p;
    nRecordset rs = kv::sql::abrir(c, QStringLiteral("SELECT * FROM [Comedor Platillos] WHERE PLA_Concesionario = ? AND PLA_Codigo = ?"),
                                   {concesionario, qlonglong(codigo)}, kv::sql::Donde(kCajaModulo, QStringLiteral("nEdit_Validar")));
    if (rs.eof()) return p;
    p.existe = true;
    p.activo = rs.toLong(QStringLiteral("PLA_Activo")) != 0;
    p.descripcion = rs.text(QStringLiteral("PLA_Descripcion"));
    p.precio = rs.toDouble(QStringLiteral("PLA_PrecioNeto"));
    return p;
}

} // namespace kv::production::comedor
