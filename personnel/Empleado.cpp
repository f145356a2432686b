/*
 * Loads an employee's row for the window and saves the edited values back, together with the
 * audit, programming and photo that go with a save. Leer or LeerFila fills an EmpleadoLeido,
 * EmpleadoEdicion::desde turns it into fields with a changed flag, and Grabar builds one statement
 * from them. Rest days come from the employee, the cost centre or the position, depending on the
 * configuration; descansos works them out for display and RegresaDiaDesc as text. The position and
 * grouper lists load in the constructor, and the photo folder and column names are kept between
 * reads.
 */
#include "personnel/Empleado.h"
#include "core/Registro.h"

#include "controls/ArchivoPrivado.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Schema.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/cAuditoria.h"
#include "core/tCacheCCostos.h"
#include "core/tConfigEmpresa.h"
#include "core/tEthernet.h"
#include "core/tSqlMake.h"
#include "core/tUsuarios.h"
#include "engine/GeneraRoles.h"
#include "engine/ResolutorTurnos.h"
#include "engine/RolMasiva.h"

#include <QSaveFile>

namespace kv::personnel {

namespace RA = RutinasAsistencia;

namespace {
const QString kTabla = QStringLiteral("CATALOGO EMPLEADOS");
const QString kModulo = QStringLiteral("VA_EMPLEADOS");

// The bound entries of the window a read hands back unchanged (the columns the save writes
// under the "entry" rule).
const char* const kEntradasEmpleado[] = {
    "NRFC", "NCURP", "NUMF", "NAFIL", "NFECA", "NNOMI", "NFECANT", "NFECV", "NCONTRATISTA", "NNTAR", "NSM", "NTURNO",
    "NPUESTO_NO", "NCL", "NEMP", "NTRABNOM", "NSUP1", "NSUP2", "NSUP3", "NPROPS", "NEMPFECA", "NEMPFECB", "NENTNAC",
    "NPUESTO_DESC", "NSEXO", "NNOVALIDAR", "NTURNONOMI", "NPERCVE", "NTURNOEMPLEADO", "NROLCVE", "NHEXTRASTOPE",
    "NTERMINAL", "OPCDIAS", "BORRAHUELLAS", "NTURNO2", "NTURNO3"};

// Monday comes first. The same index serves dias and the letters of NDIASDESC, so the order must
// not change.
const char* const kColumnasDescanso[] = {"DescansoLunes", "DescansoMartes", "DescansoMiercoles", "DescansoJueves",
                                          "DescansoViernes", "DescansoSabado", "DescansoDomingo"};

// Brings a text to exactly seven letters: sxS becomes SNSNNNN, an empty text becomes all N, and
// what follows the seventh letter is ignored.
QString empleadoPatron(const QString& texto)
{
    QString p(7, QLatin1Char('N'));
    for (int i = 0; i < 7 && i < texto.size(); ++i)
        if (texto.at(i).toUpper() == QLatin1Char('S')) p[i] = QLatin1Char('S');
    return p;
}

void empleadoAplicaPatron(std::array<bool, 7>& dias, const QString& patron)
{
    // Only a capital S counts here, so callers pass upper-case text. Days past the end of a short
    // pattern become false.
    for (int i = 0; i < 7; ++i) dias[i] = i < patron.size() && patron.at(i) == QLatin1Char('S');
}

// The statement builder's type for a column of the employee file, from the catalogue.
int empleadoTipo(const kv::schema::Table* t, const QString& col)
{
    using kv::schema::ColType;
    const kv::schema::Column* c = t ? t->find(col) : nullptr;
    // An unknown column, or no table at all, falls back to Auto instead of failing.
    if (!c) return tSqlMake::Auto;
    switch (c->type) {
    case ColType::Byte: case ColType::Integer: case ColType::Long: return tSqlMake::Long;
    case ColType::Double: case ColType::Currency: return tSqlMake::Double;
    case ColType::DateTime: return tSqlMake::Date;
    case ColType::Bool: return tSqlMake::Boolean;
    default: return tSqlMake::String;
    }
}

bool empleadoEsCero(const QDate& d)
{
    return Sql::isZeroDate(d);
}
} // namespace

// The fields start with their changed flag off, so a later save can tell what the user touched.
// The plain members descVariable, descFlotante, directivo and ngrupos have no flag and are written
// by every save, so they must carry the values read.
EmpleadoEdicion EmpleadoEdicion::desde(const EmpleadoLeido& v)
{
    EmpleadoEdicion e;
    e.ntrab = v.ntrab;
    e.esNuevo = !v.existe;
    e.ngrupos = v.ngrupos;
    // Kept apart from the editable values so that Grabar can compare the two and audit only a real
    // change.
    e.retBloqueoLeido = v.retBloqueo;
    e.retNumLeido = v.retNum;
    e.baja = v.baja;
    // Without a row there is nothing to copy, and the fields keep their defaults.
    if (!v.existe) return e;
    for (const char* c : kEntradasEmpleado) {
        const QString col = QString::fromLatin1(c);
        e.entradas.insert(col, {v.fila.value(col), false});
    }
    e.nombre = {v.fila.value(QStringLiteral("NNOM")), false};
    e.cuenta = {v.cuenta, false};
    for (int i = 0; i < 7; ++i) e.dias[i] = {v.descansos.dias[i], false};
    e.hrasTurno = {v.hrasTurno, false};
    e.noEnviar = {v.noEnviar, false};
    e.hextrasCfg = {v.hextrasCfg, false};
    e.descVariable = v.fila.value(QStringLiteral("NDESCVARIABLE")).toInt() != 0;
    e.descFlotante = v.fila.value(QStringLiteral("NDESCFLOTANTE")).toInt() != 0;
    e.directivo = v.fila.value(QStringLiteral("DIRECTIVO")).toInt() != 0;
    for (int i = 0; i < 5; ++i) e.adicionales[i] = {v.adicionales[i], false};
    e.retBloqueo = {v.retBloqueo, false};
    e.retNum = {qlonglong(v.retNum), false};
    e.saldoHoras = {v.fila.value(QStringLiteral("SALDOHORAS")), false};
    e.firD = {v.firD, false};
    e.firI = {v.firI, false};
    return e;
}

Empleado::Empleado()
{
    // The hook can be replaced or emptied; Grabar takes an empty one as not being a maintenance
    // workstation.
    esEquipoMantenimiento = [] { return tEthernet::NoClave(); };
    m_puestos.Leer();
    m_agrupadores.Leer();
}

QColor Empleado::colorEmpresa(long nemp)
{
    static const QColor colores[] = {QColor(247, 247, 239), QColor(247, 247, 239), QColor(255, 224, 192), QColor(255, 255, 192),
                                     QColor(192, 255, 192), QColor(224, 224, 224), QColor(255, 192, 128)};
    // Numbers outside 0 to 6 get the first colour. A longer table needs this bound raised too.
    return colores[nemp >= 0 && nemp <= 6 ? nemp : 0];
}

std::array<int, 5> Empleado::leeAdicionales(const QString& texto)
{
    std::array<int, 5> out{};
    // The text holds five blocks of four characters: 00120005 gives 12 and 5. Past the end of a
    // short text mid returns an empty block.
    for (int k = 0; k < 5; ++k) out[k] = int(RA::dval(texto.mid(4 * k, 4)));
    return out;
}

QString Empleado::escribeAdicionales(const std::array<int, 5>& codigos, const std::array<bool, 5>& habilitado)
{
    QString out;
    // The inverse of leeAdicionales: code 12 becomes 0012. A disabled entry is written as 0000, so
    // its code is not stored but the later blocks keep their positions.
    for (int k = 0; k < 5; ++k) out += habilitado[k] ? RA::PadCero(codigos[k], 4) : QStringLiteral("0000");
    return out;
}

DescansosLeidos Empleado::descansos(const QString& turnoPor, const QString& ndiasdesc, const std::array<bool, 7>& columnas,
                                    bool ndescVariable, long ccto, long dep, long puesto, tCacheCCostos& cctos,
                                    tCachePuestos& puestos)
{
    using kv::engine::OrigenTurno;
    DescansosLeidos d;
    // The day columns are the starting point; a non-blank NDIASDESC replaces them for all seven
    // days.
    d.dias = columnas;
    const QString propio = ndiasdesc.trimmed();
    if (!propio.isEmpty()) empleadoAplicaPatron(d.dias, propio.toUpper());
    const OrigenTurno origen = kv::engine::origenTurno(turnoPor);
    if (origen == OrigenTurno::Empleado) {
        d.ajustados = true;
        d.variable = ndescVariable;
        d.diasHabilitados = true;
        d.botonesHabilitados = ndescVariable;
        return d;
    }
    bool variable = false;
    QString patron;
    if (origen == OrigenTurno::CentroCostos) {
        // When the search finds nothing, the employee's own days are returned and ajustados is not
        // set.
        if (!cctos.Buscar(ccto, dep)) return d;
        variable = cctos.m_DESCANSOVARIABLE;
        patron = cctos.m_ICDIADESC;
    } else if (origen == OrigenTurno::Puesto) {
        if (!puestos.Buscar(puesto)) return d;
        variable = puestos.m_PDESCVARIABLE;
        patron = puestos.m_PDIADESC;
    } else {
        return d;
    }
    d.ajustados = true;
    d.variable = variable;
    // Days that come from a cost centre or position are locked; the buttons open only when rest is
    // variable. In the employee branch above the days themselves are open as well.
    d.diasHabilitados = false;
    d.botonesHabilitados = variable;
    // Own days survive only if the source allows variable rest and the employee has at least one
    // S. With source NNNNNSS and own SNNNNNN, variable rest keeps Monday; otherwise Saturday and
    // Sunday apply.
    if (!variable || !ndiasdesc.contains(QLatin1Char('S'), Qt::CaseInsensitive)) empleadoAplicaPatron(d.dias, empleadoPatron(patron));
    return d;
}

// Applies the rule of descansos to the text alone, but asks origenDescansos for the source.
// ndiasdesc is both input and output: it ends up with the same seven letters that are returned.
QString RegresaDiaDesc(QString& ndiasdesc, long ccto, long dep, long puesto, const QString& turnoPor, tCacheCCostos& cctos,
                       tCachePuestos& puestos)
{
    using kv::engine::OrigenTurno;
    const QString propio = empleadoPatron(ndiasdesc);
    const bool tieneS = ndiasdesc.contains(QLatin1Char('S'), Qt::CaseInsensitive);
    QString patron = propio;
    switch (kv::engine::origenDescansos(turnoPor)) {
    case OrigenTurno::CentroCostos:
        // A failed search leaves the employee's own pattern in force, and so does a centre with
        // variable rest when the employee has an S.
        if (cctos.Buscar(ccto, dep) && !(cctos.m_DESCANSOVARIABLE && tieneS)) patron = empleadoPatron(cctos.m_ICDIADESC);
        break;
    case OrigenTurno::Puesto:
        if (puestos.Buscar(puesto) && !(puestos.m_PDESCVARIABLE && tieneS)) patron = empleadoPatron(puestos.m_PDIADESC);
        break;
    default: break;
    }
    ndiasdesc = patron;
    return patron;
}

void Empleado::Nuevo(long ntrab, EmpleadoLeido& v)
{
    // Assigning a fresh value clears whatever the previous employee left in v.
    v = EmpleadoLeido();
    v.ntrab = ntrab;
    v.turnoPor = ConfigEmpresa().TURNO_POR.trimmed().toUpper();
    v.opcDias = QStringLiteral(" ");
    v.agrupadores = m_agrupadores.m_iAgrMax > 0;
}

bool Empleado::Leer(long ntrab, EmpleadoLeido& v)
{
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [CATALOGO EMPLEADOS] WHERE NTRAB = ?"), {qlonglong(ntrab)},
                                   {kModulo, QStringLiteral("nBarra1_Leer")});
    if (rs.eof()) {
        // The caller still gets a filled record, with the number and the configuration but no row
        // data.
        Nuevo(ntrab, v);
        return false;
    }
    LeerFila(rs, v);
    return true;
}

void Empleado::LeerFila(const nRecordset& rs, EmpleadoLeido& v)
{
    v = EmpleadoLeido();
    v.existe = true;
    v.turnoPor = ConfigEmpresa().TURNO_POR.trimmed().toUpper();
    // The column names of the bar's SELECT * repeat from row to row: upper-cased once.
    const int n = rs.fieldCount();
    // The cached names are checked by count and first column only, so rs has to come from the same
    // full select each time. Another column order would put values under the wrong names.
    if (m_columnas.size() != n || (n > 0 && m_columnas.first().compare(rs.fieldName(0), Qt::CaseInsensitive) != 0)) {
        m_columnas.clear();
        for (int i = 0; i < n; ++i) m_columnas << rs.fieldName(i).toUpper();
    }
    v.fila.reserve(n);
    for (int i = 0; i < n; ++i) v.fila.insert(m_columnas.at(i), rs.value(i));
    v.ntrab = long(rs.toLong(QStringLiteral("NTRAB")));
    RA::DesglosaNombre(rs.text(QStringLiteral("NNOM")).toUpper(), v.paterno, v.materno, v.nombres);

    v.retBloqueo = rs.toBool(QStringLiteral("RET_BLOQUEO"));
    v.retNum = long(rs.toLong(QStringLiteral("RET_NUM")));
    // The folder is looked up once per object instead of for each row; Grabar refreshes it when it
    // handles a new photo.
    if (!m_carpetaLeida) {
        m_carpetaFotos = RA::GetRutaFotos();
        m_carpetaLeida = true;
    }
    v.rutaFoto = RA::RutaFoto(v.ntrab, m_carpetaFotos);
    v.agrupadores = m_agrupadores.m_iAgrMax > 0;
    v.ngrupos = rs.text(QStringLiteral("NGRUPOS"));
    const tUsuarios& u = Usuario();
    // Changing needs both the permission and access to the employee's NNOMI; otherwise modificar
    // keeps its default.
    if (u.Permiso(2)) v.modificar = u.Acceso(double(rs.toLong(QStringLiteral("NNOMI"))));
    v.firD = rs.text(QStringLiteral("FIRD"));
    v.firI = rs.text(QStringLiteral("FIRI"));

    const long ccto = long(rs.toLong(QStringLiteral("NCCTO"))), dep = long(rs.toLong(QStringLiteral("NDEP")));
    tCacheCCostos& cctos = CacheCCostos();
    // Department 0 finds the cost centre itself. The search leaves its result in the shared cache,
    // so the name has to be copied before the next search.
    if (cctos.Buscar(ccto, 0)) v.etiquetaCcto = QStringLiteral("Ccto: ") + cctos.m_ICDNOM;
    if (cctos.Buscar(ccto, dep)) v.etiquetaDepto = QStringLiteral("Depto: ") + cctos.m_ICDNOM;
    v.opcDias = rs.text(QStringLiteral("OPCDIAS"));
    v.huellaDerecha = !v.firD.trimmed().isEmpty();
    v.huellaIzquierda = !v.firI.trimmed().isEmpty();
    // Grabar splits this text again with GetCuenta, parts 1 and 2. With widths 4 and 3, centre 12
    // and department 5 give 0012 005.
    v.cuenta = RA::PadCero(qlonglong(ccto), RA::GetCCDP_NIVELES(1)) + QLatin1Char(' ') + RA::PadCero(qlonglong(dep), RA::GetCCDP_NIVELES(2));
    v.baja = !rs.toBool(QStringLiteral("NVIGENTE"));

    std::array<bool, 7> columnas{};
    for (int i = 0; i < 7; ++i) columnas[i] = rs.toBool(QString::fromLatin1(kColumnasDescanso[i]));
    v.descansos = descansos(v.turnoPor, rs.text(QStringLiteral("NDIASDESC")), columnas, rs.toBool(QStringLiteral("NDESCVARIABLE")), ccto,
                            dep, long(rs.toLong(QStringLiteral("NPUESTO_NO"))), cctos, m_puestos);

    v.noValidar = rs.toBool(QStringLiteral("NNOVALIDAR"));
    v.turnoEmpleado = rs.toBool(QStringLiteral("NTURNOEMPLEADO"));
    v.noEnviar = rs.toLong(QStringLiteral("NEMPNOENVIAR")) == 1;
    v.hextrasCfg = rs.toLong(QStringLiteral("NHEXTRASCFG")) > 0;
    v.hextrasTope = long(rs.toLong(QStringLiteral("NHEXTRASTOPE")));
    v.datosAdicionales = rs.text(QStringLiteral("NDATOS_ADICIONALES"));
    v.hrasTurno = rs.toBool(QStringLiteral("NHRASTURNO"));
    v.colorEmpresa = colorEmpresa(long(rs.toLong(QStringLiteral("NEMP"))));
    // turnoPor was trimmed and upper-cased above, so comparing with a capital E is enough.
    // NTURNOEMPLEADO opens these shifts for a single employee whatever the configuration says.
    v.turnos23Habilitados = v.turnoPor == QLatin1String("E") || v.turnoEmpleado;

    // Seniority from the seniority date, else the latest hire, else the hire date; to the
    // termination date or today.
    for (const char* c : {"NFECANT", "NEMPFECA", "NFECA"}) {
        const QDate d = rs.toDate(QString::fromLatin1(c));
        // A zero date stands for no date and passes on to the next column: with NFECANT zero, a
        // filled NEMPFECA is taken and NFECA is not looked at.
        if (!empleadoEsCero(d)) {
            v.inicioAntiguedad = d;
            break;
        }
    }
    const QDate baja = rs.toDate(QStringLiteral("NEMPFECB"));
    if (!empleadoEsCero(baja)) v.finAntiguedad = baja;
    v.adicionales = leeAdicionales(v.datosAdicionales);
}

// The checks come first and return before anything is written. Audit, programming and photo follow
// the statement, so a failed one leaves none of them behind. e is changed on the way: NCL may be
// set to 1, and fotoNueva is cleared.
ResultadoGrabar Empleado::Grabar(EmpleadoEdicion& e)
{
    // 1. New employees come from the payroll product; only a maintenance workstation adds them.
    if (e.esNuevo && !(esEquipoMantenimiento && esEquipoMantenimiento())) {
        kv::MsgBox(QStringLiteral("No se pueden dar de alta empleados en Kronvale."), kv::vbExclamation);
        return ResultadoGrabar::AltaRechazada;
    }
    // 2.
    if (RA::dval(e.cuenta.valor.toString()) == 0) {
        kv::MsgBox(QStringLiteral("Favor de seleccionar un centro de costo."), kv::vbInformation, e.titulo);
        return ResultadoGrabar::SinCentroCostos;
    }
    // Entries by upper-case column name.
    QHash<QString, Campo> ent;
    for (auto it = e.entradas.cbegin(); it != e.entradas.cend(); ++it) {
        const QString k = it.key().toUpper();
        // Keys that differ only in case fall together here, such as NTrabNOM and NTRABNOM. A
        // changed entry wins over an unchanged one, whichever comes first.
        if (!ent.contains(k) || it.value().cambiado) ent.insert(k, it.value());
    }
    // 3. A labour class 0 is saved as 1.
    {
        auto it = e.entradas.begin();
        for (; it != e.entradas.end(); ++it)
            if (it.key().compare(QLatin1String("NCL"), Qt::CaseInsensitive) == 0) break;
        // A new employee without the entry gets a 0, which the next test turns into 1. For an
        // existing employee a missing entry stays out of the statement.
        if (it == e.entradas.end() && e.esNuevo) it = e.entradas.insert(QStringLiteral("NCL"), {0, false});
        if (it != e.entradas.end() && RA::dval(it.value().valor.toString()) == 0) {
            // Marked as changed so that it is written though the user did not touch it, and copied
            // to ent because the statement is built from there.
            it.value() = {1, true};
            ent.insert(QStringLiteral("NCL"), it.value());
        }
    }
    // 4. The rest-day text.
    QString ndiasdesc;
    bool diasCambiados = false;
    for (const Campo& d : e.dias) {
        // Rest on Saturday and Sunday gives NNNNNSS. One changed day rewrites the whole text,
        // while the seven day columns below have a flag each.
        ndiasdesc += d.valor.toBool() ? QLatin1Char('S') : QLatin1Char('N');
        diasCambiados = diasCambiados || d.cambiado;
    }

    // One moment serves the row, the audit and the new programming, so their dates agree. A preset
    // ahora takes the place of the system clock.
    const QDateTime ahoraSave = ahora.isValid() ? ahora : QDateTime::currentDateTime();
    const long usuario = Usuario().USER_ID;
    const kv::schema::Table* tabla = kv::schema::catalogue().find(kTabla);
    tSqlMake m(&kv::cnn());
    m.Inicializa(kTabla, e.esNuevo ? tSqlMake::Insert : tSqlMake::Update);
    m.AddKey(QStringLiteral("NTRAB"), qlonglong(e.ntrab), true, tSqlMake::Long);
    auto entrada = [&](const char* c) {
        const QString col = QString::fromLatin1(c);
        const auto it = ent.constFind(col.toUpper());
        // A column without an entry is skipped, so an edit may carry just part of the list.
        if (it == ent.cend()) return;
        const int tipo = empleadoTipo(tabla, col);
        QVariant valor = it->valor;
        // A date entry's text as the window shows it.
        if (tipo == tSqlMake::Date && valor.metaType().id() == QMetaType::QString) {
            // The text 05/03/2024 is read as 5 March. Text that is not such a date goes on to the
            // builder unchanged.
            const QDate d = QDate::fromString(valor.toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
            if (d.isValid()) valor = d;
        }
        m.Add(col, valor, it->cambiado, tipo);
    };
    auto campo = [&](const char* c, const Campo& v) { m.Add(QString::fromLatin1(c), v.valor, v.cambiado, empleadoTipo(tabla, QString::fromLatin1(c))); };
    // Passes the flag as on, so even a save without other changes stamps the user and the time.
    auto siempre = [&](const char* c, const QVariant& v, int tipo) { m.Add(QString::fromLatin1(c), v, true, tipo); };
    // Starting values for the insert only; on an update these columns keep what the row holds.
    auto alta = [&](const char* c, const QVariant& v) {
        if (e.esNuevo) m.Add(QString::fromLatin1(c), v, true, empleadoTipo(tabla, QString::fromLatin1(c)));
    };

    // A longer name is cut to its first 60 characters without a message.
    m.Add(QStringLiteral("NNOM"), e.nombre.valor.toString().left(60), e.nombre.cambiado, tSqlMake::String);
    for (const char* c : {"NRFC", "NCURP", "NUMF", "NAFIL"}) entrada(c);
    const QString cuenta = e.cuenta.valor.toString().trimmed();
    // Centre and department share the flag of the account text, so they are written together even
    // if only one of them changed.
    m.Add(QStringLiteral("NCCTO"), qlonglong(RA::dval(RA::GetCuenta(cuenta, 1))), e.cuenta.cambiado, tSqlMake::Long);
    m.Add(QStringLiteral("NDEP"), qlonglong(RA::dval(RA::GetCuenta(cuenta, 2))), e.cuenta.cambiado, tSqlMake::Long);
    for (const char* c : {"NFECA", "NNOMI"}) entrada(c);
    for (int i = 0; i < 7; ++i) m.Add(QString::fromLatin1(kColumnasDescanso[i]), e.dias[i].valor.toBool(), e.dias[i].cambiado, tSqlMake::Boolean);
    siempre("Actualizacion", ahoraSave, tSqlMake::DateTime);
    siempre("Usuario", qlonglong(usuario), tSqlMake::Long);
    for (const char* c : {"NFECANT", "NFECV", "NCONTRATISTA", "NNTAR", "NSM", "NTURNO", "NPUESTO_NO"}) entrada(c);
    alta("NSDO", 0);
    alta("NFNACIMIENTO", Sql::zeroDate());
    entrada("NCL");
    // Set on insert only: an update leaves NVIGENTE as the row has it, whatever e.baja says.
    alta("NVIGENTE", !e.baja);
    alta("NIMSS_MOVTOS", QString());
    for (const char* c : {"NEMP", "NTrabNOM", "NSUP1", "NSUP2", "NSUP3", "NPROPS"}) entrada(c);
    siempre("NMOD_USUARIO", qlonglong(usuario), tSqlMake::Long);
    siempre("NMOD_FECHA", ahoraSave.date(), tSqlMake::Date);
    for (const char* c : {"NEMPFECA", "NEMPFECB"}) entrada(c);
    alta("MOVTOS", QString());
    alta("NAGRUPACION", QString());
    for (const char* c : {"NDISP1", "NDISP2", "NDISP3", "NDISP4", "NDISP5"}) alta(c, 0);
    for (const char* c : {"NENTNAC", "NPUESTO_DESC", "NSEXO"}) entrada(c);
    alta("NPUESTO_E", 0);
    entrada("NNOVALIDAR");
    m.Add(QStringLiteral("NDIASDESC"), ndiasdesc, diasCambiados, tSqlMake::String);
    for (const char* c : {"NTURNONOMI", "NPERCVE", "NTURNOEMPLEADO", "NROLCVE"}) entrada(c);
    // The templates are the fingerprint enrolment's: written when enrolled here, never back.
    campo("FIRD", e.firD);
    campo("FIRI", e.firI);
    m.Add(QStringLiteral("NHRASTURNO"), e.hrasTurno.valor.toBool(), e.hrasTurno.cambiado, tSqlMake::Boolean);
    m.Add(QStringLiteral("NEMPNOENVIAR"), e.noEnviar.valor.toBool() ? 1 : 0, e.noEnviar.cambiado, tSqlMake::Long);
    m.Add(QStringLiteral("NHEXTRASCFG"), e.hextrasCfg.valor.toBool() ? 1 : 0, e.hextrasCfg.cambiado, tSqlMake::Long);
    entrada("NHEXTRASTOPE");
    siempre("NDESCVARIABLE", e.descVariable, tSqlMake::Boolean);
    siempre("NDESCFLOTANTE", e.descFlotante, tSqlMake::Boolean);
    siempre("NGRUPOS", e.ngrupos, tSqlMake::String);
    entrada("NTERMINAL");
    {
        std::array<int, 5> codigos{};
        bool cambio = false;
        for (int k = 0; k < 5; ++k) {
            codigos[k] = int(RA::dval(e.adicionales[k].valor.toString()));
            // Only an enabled entry can trigger the write, but the write replaces all five. With
            // 12 in the first entry and the others disabled, the text is 0012 followed by sixteen
            // zeros.
            cambio = cambio || (e.adicionalHabilitado[k] && e.adicionales[k].cambiado);
        }
        m.Add(QStringLiteral("NDATOS_ADICIONALES"), escribeAdicionales(codigos, e.adicionalHabilitado), cambio, tSqlMake::String);
    }
    // NNTAR_FOLIO is the ID-card run's print counter: a new employee starts at the column's 0 and
    // a save leaves the counter as that run keeps it.
    // Lock, lateness count and hour balance are kept by the clocks and the hour banks meanwhile:
    // written only when changed here.
    m.Add(QStringLiteral("RET_BLOQUEO"), e.retBloqueo.valor.toBool(), e.retBloqueo.cambiado, tSqlMake::Boolean);
    m.Add(QStringLiteral("RET_NUM"), qlonglong(RA::dval(e.retNum.valor.toString())), e.retNum.cambiado, tSqlMake::Long);
    entrada("OPCDIAS");
    siempre("Directivo", e.directivo, tSqlMake::Boolean);
    // A cleared balance is stored as 0, since the column is numeric and an empty text is no
    // number.
    m.Add(QStringLiteral("SaldoHoras"), e.saldoHoras.valor.toString().trimmed().isEmpty() ? QVariant(0.0) : e.saldoHoras.valor,
          e.saldoHoras.cambiado, tSqlMake::Double);
    for (const char* c : {"BorraHuellas", "NTURNO2", "NTURNO3"}) entrada(c);

    // 6.
    if (m.Execute(true) < 0) return ResultadoGrabar::Error;

    // 7. Lock and lateness count changed by the user.
    if (!e.esNuevo) {
        cAuditoria aud;
        const bool bloqueado = e.retBloqueo.valor.toBool();
        // Compares with the value read and not with the flag, so a lock switched on and off again
        // leaves no entry. Code 63 records locking, 64 unlocking.
        if (bloqueado != e.retBloqueoLeido)
            aud.Agregar(e.ntrab, ahoraSave, 0, bloqueado ? 63 : 64, 0, true, ahoraSave.date(), QStringLiteral("0"), QStringLiteral("0"));
        // The audit entry carries the new count itself, not the difference from the old one.
        const long retNum = long(RA::dval(e.retNum.valor.toString()));
        if (retNum != e.retNumLeido)
            aud.Agregar(e.ntrab, ahoraSave, 0, 65, double(retNum), true, ahoraSave.date(), QStringLiteral("0"), QStringLiteral("0"));
    }
    // 8. A new rotation regenerates the employee's programming from the save date on.
    const auto rol = ent.constFind(QStringLiteral("NROLCVE"));
    if (rol != ent.cend() && rol->cambiado) {
        RolMasiva::regenerarEmpleado(int(RA::dval(rol->valor.toString())), e.ntrab, ahoraSave.date(),
                                     GeneraRoles::contextoSesion());
    } else if (e.grabaDiasDesc) {
        // Runs only when the rotation was not changed, so a save does either this or the
        // regeneration, never both.
        e.grabaDiasDesc();
    }
    // 9. The photo goes where every reader looks for it.
    if (e.fotoNueva) {
        // Read afresh and kept, so later reads build the photo path from the folder used here.
        const QString carpeta = RA::GetRutaFotos();
        m_carpetaFotos = carpeta;
        m_carpetaLeida = true;
        // The row is already saved at this point, so a missing folder costs the photo alone.
        if (carpeta.isEmpty()) {
            kv::MsgBox(QStringLiteral("Error al guardar la fotografía. No existe el directorio de fotografías menú ")
                           + kv::menu::ruta::ParametrosSistema + QStringLiteral(", Reloj checador."),
                       kv::vbExclamation);
        } else {
            // Every station shows it: shared as its folder is, never by the umask's leave.
            QSaveFile archivo(RA::RutaFoto(e.ntrab, carpeta));
            // The tests run in order: a null picture never opens the file, and commit puts the new
            // photo in place only after opening and writing have succeeded. On an earlier failure
            // the uncommitted file is discarded and the previous photo stays.
            if (e.foto.isNull() || !kv::abreSegunCarpeta(archivo) || !e.foto.save(&archivo, "JPG", 90) || !archivo.commit())
                kv::MsgBox(QStringLiteral("Error al tratar de grabar la fotografía."), kv::vbExclamation);
        }
        // Cleared after a failure too, so the next save does not try the same picture again unless
        // it is marked as new once more.
        e.fotoNueva = false;
    }
    // 10.
    if (e.politica.cambiado) RA::RegisterPut(QStringLiteral("HRSPOLITICA"), e.politica.valor.toString(), 0);
    // Trouble with the photo has shown its message but does not change the result, because the row
    // itself was written.
    return ResultadoGrabar::Grabado;
}

} // namespace kv::personnel
