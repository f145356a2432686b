/*
 * Reads the payroll companies from their table and names their per-company settings. Both readers
 * convert rows through one helper, which leaves the password as stored; passwordConexion opens it
 * as a separate step when a connection is needed. claveRegistro combines a company number with a
 * setting name, such as those in ajustes.
 */
#include "personnel/EmpresasNomina.h"

#include "core/Db.h"
#include "core/RutinasAsistencia.h"
#include "core/Secrets.h"
#include "core/SqlEjecuta.h"

namespace kv::personnel::EmpresasNomina {

namespace {
Empresa empresaDeFila(const nRecordset& rs)
{
    Empresa e;
    e.clave = long(rs.toLong(QStringLiteral("Clave")));
    e.nombre = rs.text(QStringLiteral("Nombre")).trimmed();
    // Upper case here lets callers compare the type with a plain "A" or "S".
    e.tipoBD = rs.text(QStringLiteral("TIPOBD")).trimmed().toUpper();
    e.nomina = rs.text(QStringLiteral("Nomina")).trimmed();
    e.servidor = rs.text(QStringLiteral("BDSERVER")).trimmed();
    e.usuario = rs.text(QStringLiteral("BDUSUARIO")).trimmed();
    e.passwordGuardado = rs.text(QStringLiteral("BDPASS")).trimmed();
    return e;
}
} // namespace

bool leer(long clave, Empresa* e)
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [CATALOGO EMPRESAS] WHERE Clave = ?"), {qlonglong(clave)},
                                   kv::sql::Donde(QStringLiteral("VA_CATEMP"), QStringLiteral("leer")));
    if (!rs.ok() || rs.eof()) return false;
    // A null e makes this a plain existence test. When the function returns false, e keeps its
    // earlier content.
    if (e) *e = empresaDeFila(rs);
    return true;
}

QList<Empresa> todas(const QString& modulo, bool* ok)
{
    QList<Empresa> out;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [CATALOGO EMPRESAS] ORDER BY Clave"), {},
                                   kv::sql::Donde(modulo, QStringLiteral("CargarEmpresaNomina")));
    // An empty list alone does not tell an empty table from a failed read; ok does.
    if (ok) *ok = rs.ok();
    for (; !rs.eof(); rs.moveNext()) out << empresaDeFila(rs);
    return out;
}

QString passwordConexion(const Empresa& e, bool* ok)
{
    return Secrets::fromStored(e.passwordGuardado, ok);
}

QString claveRegistro(long clave, const QString& nombre)
{
    // 100 is the first number that needs the separator: "EMPNOMIS" gives "EMPNOMIS12" for company
    // 12 and "EMPNOMIS_100" for company 100.
    if (clave >= 100) return nombre + QLatin1Char('_') + QString::number(clave);
    return nombre + RutinasAsistencia::PadCero(qlonglong(clave), 2);
}

const QStringList& ajustes()
{
    static const QStringList k{QStringLiteral("EMPCONCS"), QStringLiteral("EMPCONCS7"), QStringLiteral("EMPNOMIS"),
                               QStringLiteral("EMPCONCF"), QStringLiteral("EMPCONCF7"), QStringLiteral("EMPNOMIF")};
    return k;
}

QString nombreAjuste(const QString& nombre)
{
    static const struct {
        const char* nombre;
        const char* caption;
    } kNombres[] = {
        {"EMPCONCS", "Días laborados"},
        {"EMPCONCS7", "Séptimo días laborados"},
        {"EMPCONCF", "Faltas"},
        {"EMPCONCF7", "Séptimo faltas"},
        {"EMPNOMIS", "Filtro de nóminas de días laborados"},
        {"EMPNOMIF", "Filtro de nóminas de faltas"},
    };
    // The match ignores case, and a name outside the table comes back unchanged, so a message
    // still has something to show. The captions hold accented letters, hence fromUtf8.
    for (const auto& n : kNombres)
        if (nombre.compare(QLatin1String(n.nombre), Qt::CaseInsensitive) == 0) return QString::fromUtf8(n.caption);
    return nombre;
}

} // namespace kv::personnel::EmpresasNomina
