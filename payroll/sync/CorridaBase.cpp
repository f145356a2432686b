/*
 * Copies the catalogues of each company's payroll database into the program's own tables.
 * ImportarBd drives the run: it checks the filters, opens one company at a time on the connection
 * nomina, copies a few settings and then calls the import steps in a fixed order. Most steps hand
 * a SELECT and a row-to-fields function to importa, which passes the rows to escritor. The steps
 * share nomina, actual, cancelar, resumen and the writer's counters, so they must run one after
 * another with a company already open. A cancelled step reports success, and failures are
 * collected on the company instead of stopping the run.
 */
#include "payroll/sync/CorridaBase.h"

#include "core/Db.h"
#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "engine/VentanaMasiva.h"
#include "core/RutinasAsistencia.h"
#include "core/Secrets.h"
#include "core/Sql.h"
#include "core/SqlEjecuta.h"
#include "core/tBitacora.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "payroll/sync/ConversionNomina.h"
#include "payroll/sync/EscrituraNomina.h"
#include "payroll/sync/PeriodosNomina.h"

#include <QFileInfo>
#include <QHash>
#include <QTime>
#include <cmath>

namespace kv::payroll {

namespace corridaDetalle {

const QString kModuloCorrida = QStringLiteral("UT_IMPNOMI");

// A column's value as a field: the text form, a null empty.
QString cbTexto(const nRecordset& rs, int i)
{
    const QVariant v = rs.value(i);
    // Empty, not null: a missing value reaches the tables as the export file's empty field does.
    if (v.isNull() || !v.isValid()) return QStringLiteral("");
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written 0.3 and not
    // 0.30000000000000004.
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}
// "|" removed (and trailing blanks cut).
QString cbLimpio(const nRecordset& rs, int i, bool cortar = true)
{
    // The bar separates the fields of a payroll row, so one inside a text would shift the fields
    // after it.
    QString t = cbTexto(rs, i);
    t.remove(QLatin1Char('|'));
    if (cortar) {
        while (t.endsWith(QLatin1Char(' '))) t.chop(1);
    }
    return t;
}
// A date as "dd/mm/yyyy"; a missing date is the program's zero date.
QString cbFecha(const nRecordset& rs, int i)
{
    const QVariant v = rs.value(i);
    QDate d;
    if (!v.isNull() && v.isValid()) d = nConnection::toDateTime(v).date();
    if (!d.isValid()) d = Sql::zeroDate();
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}
// A flag as "1" or "0". The text "true" and numbers other than zero count as set, so -1 gives "1";
// a null, or text that is not a number, gives "0".
QString cbBandera(const nRecordset& rs, int i)
{
    const QVariant v = rs.value(i);
    if (v.isNull() || !v.isValid()) return QStringLiteral("0");
    const QString t = v.toString().trimmed().toLower();
    return (t == QLatin1String("true") || t.toDouble() != 0) ? QStringLiteral("1") : QStringLiteral("0");
}
// Unlike cbTexto, a null becomes "0" and not an empty field, and text that is no number also gives
// "0". It suits columns whose target must receive a number.
QString cbNumero(const nRecordset& rs, int i)
{
    const QVariant v = rs.value(i);
    if (v.isNull() || !v.isValid()) return QStringLiteral("0");
    return QString::number(v.toDouble(), 'g', 15);
}

} // namespace corridaDetalle

using namespace corridaDetalle;

// Reads the company catalogue in key order. The list alone cannot tell a failed query from an
// empty catalogue; a caller that needs the difference passes ok.
QList<EmpresaCorrida> CorridaBase::cargarEmpresas(bool* ok)
{
    QList<EmpresaCorrida> r;
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT * FROM [CATALOGO EMPRESAS] ORDER BY CLAVE"), {},
                                   kv::sql::Donde(kModuloCorrida, QStringLiteral("Form_Load")));
    if (ok) *ok = rs.ok();
    const bool servidor = kv::cnn().provider() == nProviderPostgres;
    for (; !rs.eof(); rs.moveNext()) {
        EmpresaCorrida e;
        e.clave = int(rs.toLong(QStringLiteral("Clave")));
        e.nombre = rs.text(QStringLiteral("Nombre")).trimmed();
        e.tipoBd = rs.text(QStringLiteral("TIPOBD")).trimmed().toUpper();
        e.nomina = rs.text(QStringLiteral("Nomina")).trimmed();
        // Type "A" companies keep their payroll in a local file, which abrirEmpresa opens with
        // SQLite. When the program's own database is PostgreSQL they are left out of the list,
        // except in this one edition.
        if (servidor && e.tipoBd == QLatin1String("A") && Insta::swEmpresa != Insta::kEdicion31) continue;
        // Connection data is read for server companies alone. The password stays in its stored
        // form here and is opened in abrirEmpresa, just before connecting.
        if (e.tipoBd != QLatin1String("A")) {
            e.servidor = rs.text(QStringLiteral("BDSERVER")).trimmed();
            e.usuario = rs.text(QStringLiteral("BDUSUARIO")).trimmed();
            e.passwordGuardado = rs.text(QStringLiteral("BDPASS")).trimmed();
        }
        r << e;
    }
    return r;
}

// Adds a summary line and makes it the one refresca updates. The reference points into the list
// and can dangle once another line is appended, which is why importa and ImportarConfiguracion
// keep the line's index instead.
LineaResumen& CorridaBase::linea(const QString& titulo)
{
    resumen.append({titulo.toUpper(), {}});
    if (agregaInfo) agregaInfo(resumen.last());
    return resumen.last();
}

// Copies the writer's counters to the last summary line and shows it. It must run before
// reiniciaContadores, or the line would keep older figures.
void CorridaBase::refresca()
{
    if (resumen.isEmpty()) return;
    resumen.last().cuentas = escritor.contadores;
    if (actualizaInfo) actualizaInfo(resumen.last());
}

// Marks the company as failed. An empty text sets the mark without adding a message, which suits
// failures already shown in the summary line of their step.
void CorridaBase::error(EmpresaCorrida& e, const QString& texto)
{
    e.fallo = true;
    e.estatus = QStringLiteral("Error");
    if (!texto.isEmpty()) errores << texto;
}

// The common path of the table imports: open the source query, open the target, convert and write
// row by row, then close. The summary line shows titulo at first, corriendo while rows are
// written, and tituloFinal or tituloError at the end. False means that the table failed; a
// cancelled import returns true, so callers that must tell the two apart look at cancelar.
bool CorridaBase::importa(const QString& rutina, const QString& titulo, const QString& sql, const QString& destino, bool vaciar,
                          const Fila& fila, const QString& corriendo, const QString& estatus, const QString& tituloFinal,
                          const QString& tituloError, bool cancelaEntreFilas, const std::function<bool(const QStringList&)>& omitir,
                          const QVariantList& valores)
{
    // After a cancel the remaining steps pass through here without adding a summary line or
    // counting as failures.
    if (cancelar) return true;
    linea(titulo);
    const int n = int(resumen.size()) - 1;
    // The title is set before refresca so that both the error caption and the last counters reach
    // the view; the counters are cleared afterwards for the next table.
    auto falla = [&] {
        resumen[n].titulo = tituloError;
        refresca();
        escritor.reiniciaContadores();
        return false;
    };
    nRecordset rs = kv::sql::abrir(nomina, sql, valores, kv::sql::Donde::sinSentencia(kModuloCorrida, rutina));
    if (!rs.ok()) return falla();
    resumen[n].titulo = corriendo;
    escritor.reiniciaContadores();
    // The target is opened inside this test, so a source without rows leaves it untouched even
    // when vaciar is true. An empty payroll catalogue therefore does not wipe the existing one.
    if (!rs.eof()) {
        bool ok = true;
        escritor.Tabla(destino, vaciar, &ok);
        if (!ok) return falla();
        for (; !rs.eof(); rs.moveNext()) {
            // A cancelled line keeps the caption and figures it had, although the table is undone.
            // ImportarBd checks cancelar before it adds those figures to its total.
            if (cancelaEntreFilas && cancelar) {
                // The table being written goes back as it was.
                escritor.termina(false);
                escritor.reiniciaContadores();
                return true;
            }
            QStringList f;
            try {
                // One field that cannot be converted gives up the whole table, unlike the errors
                // escritor counts, which let the remaining rows go on.
                f = fila(rs);
            } catch (const FalloFila&) {
                escritor.termina(false);
                return falla();
            }
            ++escritor.contadores.leidos;
            // A row left out by omitir still counts as read, so the read total can exceed the rows
            // written.
            if (omitir && omitir(f)) continue;
            escritor.InsertaDatos(f);
            refresca();
        }
        // Rows skipped by omitir do not refresh the view, so the figures are brought up to date
        // once more after the loop.
        refresca();
        if (!escritor.termina(true)) return falla();
        // Errors counted by the writer do not make the step return false. They mark the company
        // through fallo, which ImportarBd reads after the last step.
        if (escritor.contadores.errores > 0 && actual) error(*actual, QString());
    }
    if (actual) actual->estatus = estatus;
    resumen[n].titulo = tituloFinal;
    if (actualizaInfo) actualizaInfo(resumen[n]);
    escritor.reiniciaContadores();
    return true;
}

namespace {
// The employee boxes of the "Configuración" tab: their columns and captions, in the run's order.
const char* const kCamposFiltro[] = {"NNOMI", "NCCTO", "NDEP", "NCL", "NTURNO", "NPUESTO_NO"};
// Entry i must mean the same box in both arrays, in opciones.filtros and in the key lists of
// leerOpciones and GrabarFiltros. Entry 0 has to stay the payroll one, because leerFiltros
// replaces it with the user's filter.
const char* const kCajasFiltro[] = {"Nómina.", "Centro de C.", "Depto.", "Clase laboral", "Turno", "Puesto"};
} // namespace

// Reads the typed selections into conditions and stops at the first one refused; the caller finds
// the culprit by asking filtro.valido(). It also changes opciones.filtros[0] when the user has a
// payroll filter, so whoever stores the options afterwards must put the typed value back, as
// iniciarCorridaBase does.
bool CorridaBase::leerFiltros(kv::FiltroEmpleados& filtro, kv::FiltroEmpleados& adicionales)
{
    // The session user's payroll filter replaces the typed payroll selection.
    if (!Usuario().NOMINA_FILTRO.trimmed().isEmpty()) opciones.filtros[0] = Usuario().NOMINA_FILTRO.trimmed();
    for (size_t i = 0; i < 6; ++i)
        if (!filtro.seleccion(QString::fromLatin1(kCamposFiltro[i]), opciones.filtros[i], QString::fromUtf8(kCajasFiltro[i]))) return false;
    return adicionales.seleccion(QStringLiteral("NTRAB"), opciones.adicionales, QStringLiteral("Empleados adicionales"));
}

// Builds one query from the period, the employee state and the box selections, joined by UNION
// with the additional employees. Each row is then turned into the field order the writer expects.
// Refused selections end the step before a summary line is added.
bool CorridaBase::ImportarEmpleados()
{
    QString cond;
    // Period 1 covers payrolls 1000 to 1999 and period 2 covers 2000 to 2999; other values set no
    // limit.
    if (opciones.periodo == 1 || opciones.periodo == 2)
        cond = QStringLiteral(" NNOMI BETWEEN %1 AND %2").arg(opciones.periodo * 1000).arg(opciones.periodo * 1000 + 999);
    const QString estado = opciones.soloVigentes ? QStringLiteral("NVIGENTE = 1 ") : QStringLiteral(" NISPT <> 'T'");
    // From here on cond is not empty, which lets the text below add WHERE and AND without further
    // tests.
    cond += cond.isEmpty() ? estado : QStringLiteral(" AND ") + estado;
    // The boxes are read as every selection box is; the payroll database knows nothing of the
    // session user's rights here.
    kv::FiltroEmpleados filtro(QString(), {}), adicionales(QString(), {});
    if (!leerFiltros(filtro, adicionales)) {
        kv::MsgBox(filtro.valido() ? adicionales.error() : filtro.error(), kv::vbExclamation);
        return false;
    }
    const QString columnas = QStringLiteral(
        "SELECT NTRAB, NNOM, NCCTO, NTURNO, NPUESTO_DESC, NAFIL, NDEP, NVIGENTE, NRFC, NFECA, NCL, NNOMI, NPUESTO_NO, NFNACIMIENTO, "
        "NSDO, NIMSS_MOVTOS, NPROPS, NUMF, NCURP, NSM, NPUESTO_E, NEMPFECA, NEMPFECB, NDISP1, NDISP2, NDISP3, NDISP4, NDISP5, "
        "NFECANT, NFECV, NCONTRATISTA, NAGRUPACION, NSEXO, NENTNAC, NDATOS_ADICIONALES, NDISP6, NDISP7, NDISP8, NDISP9, NDISP10 "
        "FROM [Catalogo Empleados] ");
    if (!filtro.condicion().isEmpty()) cond += QStringLiteral(" AND ") + filtro.condicion();
    QString sql = columnas + QStringLiteral(" WHERE ") + cond;
    QVariantList valores = filtro.valores();
    // Additional employees are fetched by their own selection alone, so the period, state and box
    // conditions do not hold them back. UNION drops identical rows, so an employee found by both
    // halves comes once. The values must be appended in the order of the halves, since they are
    // bound by position.
    if (!adicionales.condicion().isEmpty()) {
        sql += QStringLiteral(" UNION ") + columnas + QStringLiteral(" WHERE ") + adicionales.condicion();
        valores += adicionales.valores();
    }
    // Sorted by position, as the order applies to the result of the UNION; the first column is
    // NTRAB.
    sql += QStringLiteral(" ORDER BY 1");

    const QDate bajas = opciones.bajasDesde;
    // The numbers are column positions in the SELECT above, so a column inserted in the middle
    // means renumbering these tests, and those of omitir below. Names and similar texts lose their
    // bars but keep trailing blanks.
    auto fila = [this](const nRecordset& rs) {
        QStringList f;
        for (int i = 0; i <= 33; ++i) {
            if (i == 1 || i == 4 || i == 5 || i == 8) f << cbLimpio(rs, i, false);
            else if (i == 7) f << cbBandera(rs, i);
            else if (i == 9 || i == 13 || i == 21 || i == 22 || i == 28 || i == 29) f << cbFecha(rs, i);
            else f << cbTexto(rs, i);
        }
        // The movements text goes in as field 34, between columns 33 and 34 of the query. Later
        // columns therefore move up by one: NDATOS_ADICIONALES is column 34 but field 35, and the
        // row ends with 42 fields.
        f << EscrituraNomina::GeneraEmpMovtos(nomina, long(rs.toLong(QStringLiteral("NTRAB"))));
        f << cbTexto(rs, 34).left(40);
        for (int i = 35; i <= 39; ++i) f << cbTexto(rs, i);
        f << QString(); // the trailing bar
        return f;
    };
    // Leaves out employees who are not current (field 7 is "0") and whose NEMPFECB (field 22) lies
    // before bajasDesde. With 01/01/2024, a date of 31/12/2023 is skipped and 01/01/2024 itself is
    // imported. Without a limit date nobody is skipped.
    auto omitir = [bajas](const QStringList& f) {
        if (!bajas.isValid() || Sql::isZeroDate(bajas) || f.value(7) != QLatin1String("0")) return false;
        const QDate baja = QDate::fromString(f.value(22), QStringLiteral("dd/MM/yyyy"));
        return baja.isValid() && baja < bajas;
    };
    if (actual) actual->estatus = QStringLiteral("Importando");
    // The table is emptied first, and a cancel is honoured between rows; importa then restores the
    // previous contents.
    return importa(QStringLiteral("ImportarEmpleados"), QStringLiteral("[Catalogo Empleados] "), sql, QStringLiteral("[CATALOGO EMPLEADOS]"),
                   true, fila, QStringLiteral("Importando nuevos registros"), QStringLiteral("Ok"), QStringLiteral("[CATALOGO EMPLEADOS]"),
                   QStringLiteral("ERROR EN [CATALOGO DE EMPLEADOS]"), true, omitir, valores);
}

// Imports the personal data that goes with the employee catalogue. The table is not emptied first,
// unlike the employee catalogue itself.
bool CorridaBase::ImportaEmpleadosdatosAdicionales()
{
    const QString sql = QStringLiteral(
        "SELECT ANTRAB,ACALLE,ACOL,ACODP,APOB,TEL,ASEX,ABENN1,ABENN2,ABENN3,ABENN4,ABENN5,ABENP1,ABENP2,ABENP3,ABENP4,ABENP5,AMUNI,"
        "AEFN,AFECN,APADRE,AMADRE,ATALL1,ATALL2,ATALL3,DISPON1,DISPON2,VIA,NUMERO,TIPOVIVIENDA,ENTRADA,PISO,DEPARTAMENTO,ESTADO,"
        "MUNICIPIO,EdoCivil FROM [CATALOGO EMPLEADOS DATOS ADICIONALES] ORDER BY ANTRAB");
    auto fila = [](const nRecordset& rs) {
        QStringList f;
        // Positions whose text also loses its trailing blanks; those in tal are passed on
        // unchanged, column 19 is a date, and the rest lose just their bars. Both lists follow the
        // order of the SELECT.
        const QList<int> cortados = {4, 6, 8, 9, 10, 11, 12, 13, 15, 16, 20, 21};
        const QList<int> tal = {0, 14, 27, 29, 33, 35};
        for (int i = 0; i <= 35; ++i) {
            if (i == 19) f << cbFecha(rs, i);
            else if (tal.contains(i)) f << cbTexto(rs, i);
            else f << cbLimpio(rs, i, cortados.contains(i));
        }
        return f;
    };
    return importa(QStringLiteral("ImportaEmpleadosdatosAdicionales"), QStringLiteral("[CATALOGO EMPLEADOS DATOS ADICIONALES]"), sql,
                   QStringLiteral("[CATALOGO EMPLEADOS DATOS ADICIONALES]"), false, fila, QStringLiteral("Importando nuevos registros"),
                   QStringLiteral("listo"), QStringLiteral("[CATALOGO EMPLEADOS DATOS ADICIONALES]"),
                   QStringLiteral("ERROR EN [CATALOGO EMPLEADOS DATOS ADICIONALES]"));
}

bool CorridaBase::ImportarNominas()
{
    const QString sql = QStringLiteral(
        "SELECT CVENOM,IEF,IMPTO_NOMINA_BASE,INFALTAS,INOAHOR,INOCL,INOCONC,INODESP,INODIAS,INOESTA,INOIMPI,INOIMPO,INONOM,INOPORC,"
        "INOPORC_TOPE,INOPORI,INORP,INORTP,INOSM,IRPDIRE,IRPMUNI,IRPNOMB,SDO_NOMINAL_CUOTA,SDO_NOMINAL_PORCENTAJE,"
        "SDO_NOMINAL_PORCENTAJE2,SDO_NOMINAL_PORCENTAJE3,SDO_NOMINAL_TOPE,SDO_NOMINAL_TOPE2,SDO_NOMINAL_TOPE3 "
        "FROM [CATALOGO NOMINAS] ORDER BY CVENOM");
    auto fila = [](const nRecordset& rs) {
        // Positions of the SELECT that lose bars and trailing blanks; the other columns go through
        // unchanged.
        const QList<int> limpios = {4, 6, 8, 9, 10, 11, 12, 13, 15, 16, 19, 20, 21};
        QStringList f;
        for (int i = 0; i <= 28; ++i) f << (limpios.contains(i) ? cbLimpio(rs, i) : cbTexto(rs, i));
        return f;
    };
    return importa(QStringLiteral("ImportarNominas"), QStringLiteral("[CATALOGO NOMINAS] "), sql, QStringLiteral("[CATALOGO NOMINAS]"), false,
                   fila, QStringLiteral("Importando nuevos registros"), QStringLiteral("listo"), QStringLiteral("[CATALOGO NOMINAS]"),
                   QStringLiteral("ERROR EN [CATALOGO NOMINAS]"));
}

// incremento is handed on as vaciar: the concept table is emptied before writing when the concept
// increase is in force, and otherwise is not emptied first.
bool CorridaBase::ImportarConceptos(bool incremento)
{
    const QString sql = QStringLiteral(
        "SELECT IDCONC, Adiciona7mo, BASE, DISPTC, Filtro_Nomina, ICAJUS, ICCGON3, ICCTAA, ICCTAC, ICCTAF, ICCTAP, ICDESFASE, ICDIAS, "
        "ICDTOPE, ICFORO, ICFORU, ICIFCVE, ICIFEXE, ICIMCVE, ICNOM, ICPAGT, ICPAGV, ICPDIA, ICPROV, ICRUCVE, ICTURNO, ICVACA, "
        "ImprimirEn, ImpuestoSustitutivo, PrevisionSocial FROM [CATALOGO CONCEPTOS] ORDER BY IDCONC");
    auto fila = [](const nRecordset& rs) {
        QStringList f;
        for (int i = 0; i <= 29; ++i) {
            if (i == 1 || i == 22 || i == 28 || i == 29) f << cbBandera(rs, i);
            else if (i == 19) f << cbLimpio(rs, i);
            else f << cbTexto(rs, i);
        }
        return f;
    };
    return importa(QStringLiteral("ImportarConceptos"), QStringLiteral("[CATALOGO CONCEPTOS] "), sql, QStringLiteral("[CATALOGO CONCEPTOS]"),
                   incremento, fila, QStringLiteral("Importando registros nuevos"), QStringLiteral("Listo"),
                   QStringLiteral("[CATALOGO CONCEPTOS]"), QStringLiteral("ERROR EN [CATALOGO CONCEPTOS]"));
}

// Does not use importa because many source rows, one per setting, become a single row of values.
// Opening, counting, closing and the summary captions are therefore repeated here and must stay in
// step with importa.
bool CorridaBase::ImportarConfiguracion()
{
    if (cancelar) return true;
    // The values are handed over by position in this order, which is text order: DISP10 comes
    // before DISP2. New entries must be in upper case, because the IDs read are put in upper case
    // before they are looked up.
    static const QStringList ids = {"CATADIC1", "CATADIC2", "CATADIC3", "CATADIC4", "CATADIC5", "CCDP_FMTO", "DISP1", "DISP10",
                                    "DISP2",    "DISP3",    "DISP4",    "DISP5",    "DISP6",    "DISP7",     "DISP8", "DISP9",
                                    "IGEANO",   "IGEDIAS"};
    QStringList marcas;
    QVariantList p;
    for (const QString& id : ids) {
        marcas << QStringLiteral("?");
        p << id;
    }
    LineaResumen& l = linea(QStringLiteral("[Configuracion de Empresa] "));
    const int n = int(resumen.size()) - 1;
    (void)l;
    nRecordset rs = kv::sql::abrir(nomina,
                                   QStringLiteral("SELECT ID, VALOR FROM [Configuracion de Empresa] WHERE ID IN (") + marcas.join(QLatin1Char(','))
                                       + QStringLiteral(") ORDER BY ID"),
                                   p, kv::sql::Donde::sinSentencia(kModuloCorrida, QStringLiteral("ImportarConfiguracion")));
    if (!rs.ok()) {
        resumen[n].titulo = QStringLiteral("ERROR EN [CONFIGURACION DE EMPRESA]");
        return false;
    }
    resumen[n].titulo = QStringLiteral("Importando nuevos registros");
    // Handed over in the order of the IDs, whatever order the database sorts them in.
    QHash<QString, QString> porId;
    // IDs are trimmed and put in upper case so that padding or letter case in the payroll database
    // does not hide a setting.
    for (; !rs.eof(); rs.moveNext()) porId.insert(rs.text(QStringLiteral("ID")).trimmed().toUpper(), rs.text(QStringLiteral("VALOR")));
    QStringList valores;
    for (const QString& id : ids)
        if (porId.contains(id)) valores << porId.value(id);
    escritor.reiniciaContadores();
    // A database with none of the settings is accepted and the step ends normally, whereas an
    // incomplete set is a failure.
    if (!porId.isEmpty()) {
        // Fewer than the eighteen settings cannot make the row: nothing is written.
        if (valores.size() < ids.size()) {
            kv::MsgBox(QStringLiteral("Faltan ajustes en la base de datos de nómina; la configuración no se importó."), kv::vbExclamation);
            resumen[n].titulo = QStringLiteral("ERROR EN [CONFIGURACION DE EMPRESA]");
            return false;
        }
        bool ok = true;
        escritor.Tabla(QStringLiteral("[Configuracion de Empresa]"), true, &ok);
        if (!ok) return false;
        ++escritor.contadores.leidos;
        escritor.InsertaDatos(valores);
        refresca();
        if (!escritor.termina(true)) {
            resumen[n].titulo = QStringLiteral("ERROR EN [CONFIGURACION DE EMPRESA]");
            return false;
        }
        // Read again at once because ImportarBd takes IGEANO from the company settings later in
        // the same run.
        ConfigEmpresa().Leer(true);
    }
    if (actual) actual->estatus = QStringLiteral("listo");
    resumen[n].titulo = QStringLiteral("[CONFIGURACION DE EMPRESA]");
    if (actualizaInfo) actualizaInfo(resumen[n]);
    escritor.reiniciaContadores();
    return true;
}

bool CorridaBase::ImportarPeriodos()
{
    auto fila = [](const nRecordset& rs) {
        return QStringList{cbTexto(rs, 0), cbTexto(rs, 1), cbFecha(rs, 2), cbFecha(rs, 3), cbTexto(rs, 4), cbLimpio(rs, 5), cbLimpio(rs, 6)};
    };
    // vaciar is false, so the writer is not asked to empty the table. The end date IPFECF comes
    // before the start date IPFECI in the row, as in the SELECT.
    return importa(QStringLiteral("ImportarPeriodos"), QStringLiteral("[Catalogo Periodos] "),
                   QStringLiteral("SELECT IPNO, IPTIPO, IPFECF, IPFECI, IPMES, IPMESP, IPNOM FROM [CATALOGO PERIODOS] ORDER BY IPTIPO, IPNO"),
                   QStringLiteral("[CATALOGO PERIODOS]"), false, fila, QStringLiteral("Eliminando registros existentes"),
                   QStringLiteral("Listo"), QStringLiteral("[CATALOGO PERIODOS]"), QStringLiteral("ERROR EN [CATALOGO PERIODOS]"));
}

bool CorridaBase::ImportarPuestos()
{
    auto fila = [](const nRecordset& rs) { return QStringList{cbTexto(rs, 0), cbLimpio(rs, 1), QString()}; };
    return importa(QStringLiteral("ImportarPuestos"), QStringLiteral("[Catalogo Puestos] "),
                   QStringLiteral("SELECT CVEID, ISHDESC FROM [Catalogo Puestos] ORDER BY CVEID"), QStringLiteral("[CATALOGO PUESTOS]"),
                   false, fila, QStringLiteral("Importando nuevos registros"), QStringLiteral("listo"),
                   QStringLiteral("[CATALOGO PUESTOS]"), QStringLiteral("ERROR EN [CATALOGO DE PUESTOS]"));
}

bool CorridaBase::ImportarCentros()
{
    auto fila = [](const nRecordset& rs) {
        QStringList f;
        // The listed columns lose their bars but keep trailing blanks, since cortar is false.
        for (int i = 0; i <= 8; ++i) f << (QList<int>{0, 1, 2, 3, 5, 6}.contains(i) ? cbLimpio(rs, i, false) : cbTexto(rs, i));
        return f;
    };
    return importa(QStringLiteral("ImportarCentros"), QStringLiteral("[Catalogo Centros de Costos] "),
                   QStringLiteral("SELECT CCTO_ID, CUENTA1, CUENTA2, CUENTA3, ICDCL, ICDCONC, ICDNOM, ICDSM, NIVEL "
                                  "FROM [CATALOGO CENTROS DE COSTOS] ORDER BY CCTO_ID"),
                   QStringLiteral("[CATALOGO CENTROS DE COSTOS]"), true, fila, QStringLiteral("Importando nuevos registros"),
                   QStringLiteral("listo"), QStringLiteral("[CATALOGO CENTROS DE COSTOS]"),
                   QStringLiteral("ERROR EN [CATALOGO CENTROS DE COSTOS]"));
}

bool CorridaBase::ImportarContratistas()
{
    auto fila = [](const nRecordset& rs) { return QStringList{cbTexto(rs, 0), cbTexto(rs, 1), cbBandera(rs, 2), cbTexto(rs, 3)}; };
    return importa(QStringLiteral("ImportarContratistas"), QStringLiteral("[CATALOGO CONTRATISTAS] "),
                   QStringLiteral("SELECT CVE, NOMBRE, ACTIVO, AGRUPACION FROM [CATALOGO CONTRATISTAS] ORDER BY CVE"),
                   QStringLiteral("[CATALOGO CONTRATISTAS]"), true, fila, QStringLiteral("Importando registros nuevos"),
                   QStringLiteral("Listo"), QStringLiteral("[CATALOGO CONTRATISTAS]"), QStringLiteral("ERROR EN [CATALOGO CONTRATISTAS]"));
}

bool CorridaBase::ImportarBasesPorAntiguedad()
{
    // Written by key: the bases are kept, never emptied and left empty.
    auto fila = [](const nRecordset& rs) { return QStringList{cbTexto(rs, 0), cbTexto(rs, 1), cbTexto(rs, 2), cbTexto(rs, 3), cbTexto(rs, 4)}; };
    return importa(QStringLiteral("ImportarBasesPorAntiguedad"), QStringLiteral("[Instalacion de Bases de Pago por Antiguedad] "),
                   QStringLiteral("SELECT CVEID, Nombre, Fechas, Importe1, Importe2 FROM [Instalacion de Bases de Pago por Antiguedad] ORDER BY CVEID"),
                   QStringLiteral("[Instalacion de Bases de Pago por Antiguedad]"), false, fila, QStringLiteral("Importando nuevos registros"),
                   QStringLiteral("Listo"), QStringLiteral("[Instalacion de Bases de Pago por Antiguedad]"),
                   QStringLiteral("ERROR EN [Instalacion de Bases de Pago por Antiguedad]"));
}

bool CorridaBase::ImportarClases()
{
    auto fila = [](const nRecordset& rs) {
        QStringList f;
        // Columns 0, 2, 6 and 10 (IDCLASE, IPEPVAC, IGANUM and IDTIPO) are sent as numbers, so a
        // null arrives as 0 instead of an empty field.
        for (int i = 0; i <= 10; ++i) f << (QList<int>{0, 2, 6, 10}.contains(i) ? cbNumero(rs, i) : cbTexto(rs, i));
        return f;
    };
    if (actual) actual->estatus = QStringLiteral("Importando");
    return importa(QStringLiteral("ImportarClases"), QStringLiteral("[Instalacion de Clases Laborales] "),
                   QStringLiteral("SELECT IDCLASE, ICLNOM, IPEPVAC, IPVDIAS1, IPVDIAS2, IPVDIAS3, IGANUM, IGRDIAS1, IGRDIAS2, IGRDIAS3, IDTIPO "
                                  "FROM [INSTALACION DE CLASES LABORALES] ORDER BY IDCLASE"),
                   QStringLiteral("[Instalacion de Clases Laborales]"), true, fila, QStringLiteral("Importando nuevos registros"),
                   QStringLiteral("Ok"), QStringLiteral("[INSTALACION DE CLASES LABORALES]"),
                   QStringLiteral("ERROR EN [Instalacion de Clases Laborales]"));
}

bool CorridaBase::ImportarAdicionales()
{
    // The two columns that order the catalogue, CVETIPO and CVEID, go as numbers, with null as 0;
    // the descriptions and codes go as text.
    auto fila = [](const nRecordset& rs) { return QStringList{cbNumero(rs, 0), cbNumero(rs, 1), cbTexto(rs, 2), cbTexto(rs, 3), cbTexto(rs, 4)}; };
    return importa(QStringLiteral("ImportarAdicionales"), QStringLiteral("[CATALOGO DATOS ADICIONALES] "),
                   QStringLiteral("SELECT CVETIPO, CVEID, DESCRIPCION, CODIF1, CODIF2 FROM [CATALOGO DATOS ADICIONALES] ORDER BY CVETIPO, CVEID"),
                   QStringLiteral("[CATALOGO DATOS ADICIONALES]"), true, fila, QStringLiteral("Importando registros nuevos"),
                   QStringLiteral("Listo"), QStringLiteral("[CATALOGO DATOS ADICIONALES]"), QStringLiteral("ERROR EN [CATALOGO DATOS ADICIONALES]"));
}

bool CorridaBase::ImportarTabulador()
{
    auto fila = [](const nRecordset& rs) { return QStringList{cbTexto(rs, 0), cbTexto(rs, 1), cbTexto(rs, 2), cbTexto(rs, 3)}; };
    return importa(QStringLiteral("ImportarTabulador"), QStringLiteral("[Tabulador por Departamento] "),
                   QStringLiteral("SELECT NTRAB, Departamento, Sueldo, DiasLaborables FROM [Tabulador por Departamento] ORDER BY NTRAB, Departamento"),
                   QStringLiteral("[Tabulador por Departamento]"), true, fila, QStringLiteral("Importando nuevos registros"),
                   QStringLiteral("listo"), QStringLiteral("[TABULADOR POR DEPARTAMENTO]"), QStringLiteral("ERROR EN [Tabulador por Departamento]"));
}

bool CorridaBase::ImportarVacacionesSaldos()
{
    auto fila = [](const nRecordset& rs) { return QStringList{cbTexto(rs, 0), cbTexto(rs, 1), cbTexto(rs, 2)}; };
    return importa(QStringLiteral("ImportarVacacionesSaldos"), QStringLiteral("[Vacaciones Saldos] "),
                   QStringLiteral("SELECT ATRAB, AUNSA, AIMPO FROM [Vacaciones Saldos] ORDER BY ATRAB"), QStringLiteral("[VACACIONES SALDOS]"),
                   true, fila, QStringLiteral("Importando nuevos registros"), QStringLiteral("listo"),
                   QStringLiteral("[VACACIONES SALDOS]"), QStringLiteral("ERROR EN [VACACIONES SALDOS]"));
}

// Opens the company's payroll database on nomina; true means it is ready for the steps. A missing
// path or file asks the user, whose answer goes to seguir, and does not mark the company as
// failed. A failed connection is reported and marked, and seguir stays true so that the next
// company is tried.
bool CorridaBase::abrirEmpresa(EmpresaCorrida& e, bool& seguir)
{
    seguir = true;
    // Closed first, so that a failed opening cannot leave the steps reading the previous company's
    // data.
    nomina.close();
    if (e.tipoBd == QLatin1String("A")) {
        if (e.nomina.trimmed().isEmpty()) {
            seguir = kv::MsgBox(QStringLiteral("La empresa ") + e.nombre
                                    + QStringLiteral(" no tiene la ruta de la base de datos de nómina. ¿Desea continuar con la importación de "
                                                     "las empresas siguientes?"),
                                kv::vbYesNo | kv::vbInformation)
                     == kv::vbYes;
            return false;
        }
        if (!QFileInfo::exists(e.nomina)) {
            seguir = kv::MsgBox(QStringLiteral("No se pudo encontrar el archivo de base de datos '") + e.nomina
                                    + QStringLiteral("'.\n¿Desea continuar con la importación de otras bases de datos?"),
                                kv::vbYesNo | kv::vbInformation)
                     == kv::vbYes;
            return false;
        }
        if (nomina.openSqlite(e.nomina, false, true)) return true;
    } else {
        // The password travels as a connection option of its own, opened from its sealed form.
        bool ok = true;
        // When the stored password cannot be opened, ok is false and no connection is attempted.
        const QString password = Secrets::fromStored(e.passwordGuardado, &ok);
        QString host = e.servidor;
        int puerto = 5432;
        // The server field may carry a port: "srv:5433" gives host "srv" and port 5433, and
        // without a colon the port is 5432. A colon in first place is not split off, since no host
        // would remain.
        const int dosPuntos = host.lastIndexOf(QLatin1Char(':'));
        if (dosPuntos > 0) {
            puerto = host.mid(dosPuntos + 1).toInt();
            host = host.left(dosPuntos);
        }
        if (ok && nomina.openPostgres(host, puerto, e.nomina, e.usuario, password, 10)) return true;
    }
    // Masked before use because the same text is shown to the user and kept in the error list.
    const QString desc = Secrets::maskText(nomina.lastError().description.trimmed());
    kv::MsgBox(desc + QStringLiteral(".\nLa base de datos será omitida en la importación."), kv::vbExclamation);
    error(e, desc);
    return false;
}

// Takes over settings from the open company before its tables are imported: the period types, two
// module flags and the concept increase. A query that fails or finds nothing leaves the program's
// own value as it was.
void CorridaBase::copiaAjustes(bool& incremento)
{
    const kv::sql::Donde d(kModuloCorrida, QStringLiteral("ImportarBd"));
    nRecordset t = kv::sql::abrir(nomina, QStringLiteral("SELECT VALOR FROM [Configuracion de Empresa] WHERE ID = 'ITPTIP'"), {}, d);
    if (t.ok() && !t.eof()) {
        // This value holds while the company is imported; recalculaTipos writes ITPTIP again from
        // the period catalogue after the last company.
        ConfigEmpresa().Grabar(QStringLiteral("ITPTIP"), t.text(QStringLiteral("VALOR")));
        ConfigEmpresa().Leer(true);
    }
    nRecordset m = kv::sql::abrir(nomina, QStringLiteral("SELECT Modulos FROM [Instalacion de Empresa]"), {}, d);
    if (m.ok() && !m.eof()) {
        const QString suyos = m.text(QStringLiteral("Modulos"));
        // Modules are counted from 1, so module 12 is character 11 and module 14 is character 13.
        const bool f12 = suyos.mid(11, 1) == QLatin1String("S"), f14 = suyos.mid(13, 1) == QLatin1String("S");
        if (f12 || f14) {
            QString propios = kv::sql::escalar(QStringLiteral("SELECT Modulos FROM [INSTALACION DE EMPRESA]"), {}, d).toString();
            // Flags are switched on but not off: a company without the module does not take it
            // from the program. The length tests leave a shorter text unchanged instead of writing
            // past its end.
            if (f14 && propios.size() >= 14) propios[13] = QLatin1Char('S');
            if (f12 && propios.size() >= 12) propios[11] = QLatin1Char('S');
            kv::sql::ejecutar(QStringLiteral("UPDATE [INSTALACION DE EMPRESA] SET Modulos = ?"), {propios}, d);
            // Reloaded so that the steps that follow work with the flags just stored.
            Insta::Leer();
        }
    }
    // incremento goes from false to true and not back. Once one company has asked for it, or the
    // user already has it, the query is skipped for the companies after it.
    if (!Usuario().CONCAUMENTA && !incremento) {
        nRecordset c = kv::sql::abrir(nomina, QStringLiteral("SELECT VALOR FROM REGISTRO WHERE USUARIO = 0 AND CLAVE = 'CONCAUMENTA'"), {}, d);
        if (c.ok() && !c.eof() && RutinasAsistencia::lVal(c.text(QStringLiteral("VALOR")).trimmed()) == 1) incremento = true;
    }
}

// Rebuilds the five period type flags from the imported catalogue, with "S" at position t - 1 for
// each type t found. Types 1, 2 and 5 give "SSNNS". Type 3 is left out by the query, so its
// position stays "N". It reads the program's own table and so must run after the imports.
void CorridaBase::recalculaTipos()
{
    QString tipos = QStringLiteral("NNNNN");
    nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT DISTINCT IPTIPO FROM [Catalogo Periodos] WHERE IPTIPO <= 5 AND IPTIPO <> 3"), {},
                                   kv::sql::Donde(kModuloCorrida, QStringLiteral("ImportarBd")));
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        const int t = int(rs.toLong(QStringLiteral("IPTIPO")));
        // The query has no lower limit, so a type of 0 or less is stopped here, before it becomes
        // a negative index.
        if (t >= 1 && t <= 5) tipos[t - 1] = QLatin1Char('S');
    }
    ConfigEmpresa().Grabar(QStringLiteral("ITPTIP"), tipos);
    ConfigEmpresa().Leer(true);
}

// Gathers the options from two stores: the IMP_ values from the register and the UEXP_ values from
// the company settings. guardaOpciones and GrabarFiltros write them back, so a key renamed here
// must be renamed there too.
OpcionesCorrida CorridaBase::leerOpciones()
{
    using RutinasAsistencia::RegisterGet;
    const tConfigEmpresa& cfg = ConfigEmpresa();
    OpcionesCorrida o;
    o.soloEmpleados = RutinasAsistencia::lVal(RegisterGet(QStringLiteral("IMP_CEMP")).trimmed()) == 1;
    const QString vig = RegisterGet(QStringLiteral("IMP_VIGKronvale")).trimmed();
    // With nothing stored the answer is yes, so a first run takes current employees alone.
    // soloEmpleados works the other way round: without a stored "1" it is off.
    o.soloVigentes = vig.isEmpty() || vig == QLatin1String("1");
    o.filtros = {cfg.UEXP_NOMI.trimmed(), cfg.UEXP_CCTO.trimmed(), cfg.UEXP_DEP.trimmed(),
                 cfg.UEXP_CLAB.trimmed(), cfg.UEXP_TUR.trimmed(),  cfg.UEXP_PUE.trimmed()};
    o.periodo = cfg.UEXP_PER;
    o.bajasDesde = cfg.UEXP_BAJA;
    o.adicionales = cfg.UEXP_AGR.trimmed();
    const char* desf[] = {"IMP_DESFSEM", "IMP_DESFQUN", "IMP_DESFESP"};
    // The third key is spelled unlike the two before it. guardaOpciones uses the same spelling, so
    // changing just one of the two would lose the stored value. Index i of these arrays matches
    // period types 1, 2 and 5 in ImportarBd.
    const char* dias[] = {"IMP_DIAFSEM", "IMP_DIAFQUN", "IMP_DISFESP"};
    const char* pref[] = {"IMP_PREFSEM", "IMP_PREFQUN", "IMP_PREFESP"};
    for (size_t i = 0; i < 3; ++i) {
        o.desfase[i] = RegisterGet(QString::fromLatin1(desf[i])).trimmed().toDouble();
        o.dias[i] = int(RutinasAsistencia::lVal(RegisterGet(QString::fromLatin1(dias[i])).trimmed()));
        o.prefijo[i] = RegisterGet(QString::fromLatin1(pref[i])).trimmed();
    }
    return o;
}

// Stores the box selections, period, date limit and additional employees as company settings. The
// keys follow the order of opciones.filtros.
void CorridaBase::GrabarFiltros(const OpcionesCorrida& o)
{
    tConfigEmpresa& cfg = ConfigEmpresa();
    const char* ids[] = {"UEXP_NOMI", "UEXP_CCTO", "UEXP_DEP", "UEXP_CLAB", "UEXP_TUR", "UEXP_PUE"};
    for (size_t i = 0; i < 6; ++i) cfg.Grabar(QString::fromLatin1(ids[i]), o.filtros[i]);
    cfg.Grabar(QStringLiteral("UEXP_PER"), o.periodo);
    // An invalid date is stored as empty text, meaning no limit.
    cfg.Grabar(QStringLiteral("UEXP_BAJA"), o.bajasDesde.isValid() ? QVariant(o.bajasDesde) : QVariant(QString()));
    cfg.Grabar(QStringLiteral("UEXP_AGR"), o.adicionales);
    cfg.Modificado();
}

// Loads the companies, runs the import and then stores the filters, even when the run returned
// false. corrida is left holding the summary, the errors and the result for the caller.
bool iniciarCorridaBase(CorridaBase& corrida, const OpcionesCorrida& opciones)
{
    corrida.empresas = CorridaBase::cargarEmpresas();
    corrida.opciones = opciones;
    const bool r = corrida.ImportarBd();
    // The user's payroll filter is shown, never stored as the company's.
    OpcionesCorrida guardar = corrida.opciones;
    // leerFiltros may have replaced entry 0 in corrida.opciones with the user's filter; the
    // parameter still has what was typed, so that is what gets stored.
    if (!Usuario().NOMINA_FILTRO.trimmed().isEmpty()) guardar.filtros[0] = opciones.filtros[0];
    CorridaBase::GrabarFiltros(guardar);
    return r;
}

// Writes the register part of the options, with the same keys leerOpciones reads. ImportarBd calls
// it before the import, so the choices are kept even if the run is cancelled or fails.
void CorridaBase::guardaOpciones()
{
    using RutinasAsistencia::RegisterPut;
    RegisterPut(QStringLiteral("IMP_VIGKronvale"), opciones.soloVigentes ? QStringLiteral("1") : QStringLiteral("0"));
    const char* desf[] = {"IMP_DESFSEM", "IMP_DESFQUN", "IMP_DESFESP"};
    const char* dias[] = {"IMP_DIAFSEM", "IMP_DIAFQUN", "IMP_DISFESP"};
    const char* pref[] = {"IMP_PREFSEM", "IMP_PREFQUN", "IMP_PREFESP"};
    for (size_t i = 0; i < 3; ++i) {
        RegisterPut(QString::fromLatin1(desf[i]), QString::number(opciones.desfase[i]));
        RegisterPut(QString::fromLatin1(dias[i]), QString::number(opciones.dias[i]));
        RegisterPut(QString::fromLatin1(pref[i]), opciones.prefijo[i]);
    }
}

// Runs the whole import over empresas, which must be loaded beforehand together with opciones.
// False means the run was stopped by a refused selection, an empty catalogue or the user declining
// to go on, and resultado is then left as it was. True means the run reached its end, not that it
// went well: resultado is 0 for success, 1 for cancelled and 2 for errors.
bool CorridaBase::ImportarBd()
{
    // A selection its box refused stops the run before any company is read.
    {
        // These two objects serve the check alone and are discarded; ImportarEmpleados builds its
        // own from the same options.
        kv::FiltroEmpleados filtro(QString(), {}), adicionales(QString(), {});
        if (!leerFiltros(filtro, adicionales)) {
            kv::MsgBox(filtro.valido() ? adicionales.error() : filtro.error(), kv::vbExclamation);
            return false;
        }
    }
    guardaOpciones();
    if (empresas.isEmpty() || empresas.first().nombre.trimmed().isEmpty()) {
        kv::MsgBox(QStringLiteral("No existen registros en el catálogo de empresas. No hay nada que importar."), kv::vbInformation);
        return false;
    }
    resumen.clear();
    errores.clear();
    // These flags live across companies. incremento stays set once a company asks for it, and
    // incrementoAplicado makes its follow-up work happen a single time.
    bool hayError = false, incremento = false, incrementoAplicado = false;
    // Employees written to the catalogue, over every company; a table cancelled or failed goes back.
    long empleados = 0;
    const auto importaEmpleados = [&] {
        // The employee line will be appended at this index. A refused selection adds no line,
        // hence the size test before the line is read.
        const qsizetype linea = resumen.size();
        const bool r = ImportarEmpleados();
        if (r && !cancelar && resumen.size() > linea) empleados += resumen[linea].cuentas.insertados + resumen[linea].cuentas.actualizados;
        return r;
    };
    for (EmpresaCorrida& e : empresas) {
        if (cancelar) break;
        // A server company without a database name cannot be read: it is reported, and the
        // companies after it still run.
        if (e.nomina.isEmpty() && e.tipoBd != QLatin1String("A")) {
            error(e, QStringLiteral("La empresa ") + e.nombre + QStringLiteral(" no tiene base de datos de nómina."));
            hayError = true;
            continue;
        }
        actual = &e;
        // Cleared for this company before abrirEmpresa, which may set it again; its value decides
        // below whether a skipped company counts as an error.
        e.fallo = false;
        bool seguir = true;
        if (!abrirEmpresa(e, seguir)) {
            if (!seguir) {
                actual = nullptr;
                return false;
            }
            if (e.fallo) hayError = true;
            continue;
        }
        // The writer gets the company key before the first step, since escritor is reused from one
        // company to the next.
        escritor.empresa = e.clave;
        copiaAjustes(incremento);
        bool ok = true;
        // The step has already run when its result arrives here, so one failed table does not keep
        // the next ones from being imported; ok just remembers that something failed.
        auto paso = [&](bool r) { ok = r && ok; };
        if (opciones.soloEmpleados) {
            const long periodos =
                kv::sql::escalar(QStringLiteral("SELECT COUNT(*) FROM [CATALOGO PERIODOS]"), {}, kv::sql::Donde(kModuloCorrida, QStringLiteral("ImportarBd")), 0)
                    .toLongLong();
            // With employees alone requested, periods are brought in just when the catalogue is
            // empty, so periods already there are left alone.
            if (periodos == 0) paso(ImportarPeriodos());
            paso(importaEmpleados());
        } else {
            // Periods are written by key: the calculation dates the pre-payroll stored stay.
            paso(importaEmpleados());
            paso(ImportarPeriodos());
            paso(ImportarPuestos());
            paso(ImportarCentros());
            paso(ImportarNominas());
            paso(ImportarConceptos(incremento));
            paso(ImportarContratistas());
            paso(ImportarBasesPorAntiguedad());
            paso(ImportarClases());
            paso(ImportarAdicionales());
            paso(ImportarConfiguracion());
            paso(ImportaEmpleadosdatosAdicionales());
            if (Insta::swEmpresa == Insta::kEdicion34) paso(ImportarTabulador());
            // These two updates do not go through importa, so they test cancelar and add their
            // summary lines themselves. A negative count means failure; it is shown as 0 rows read
            // and passed to paso as false.
            if (Insta::swEmpresa == Insta::kEdicion121 && !cancelar) {
                linea(QStringLiteral("[ACTUALIZANDO TURNOS EN Paylorn] "));
                const long n = EscrituraNomina::ActualizaTurnos(nomina);
                resumen.last().cuentas.leidos = std::max(0L, n);
                paso(n >= 0);
                linea(QStringLiteral("[TRASPASANDO ROLES VACACIONALES] "));
                paso(EscrituraNomina::ActualizaRegistrosVacacionales(nomina, ConfigEmpresa().IGEANO) >= 0);
            }
            // Periods are built for a type when its offset is above 0. This comes after
            // ImportarPeriodos, and CargarPeriodos must run first because it prepares the inicios
            // that every ARMAPERIODOS call receives.
            if (!cancelar && (opciones.desfase[0] > 0 || opciones.desfase[1] > 0 || opciones.desfase[2] > 0)) {
                PeriodosNomina::Inicios inicios{};
                paso(PeriodosNomina::CargarPeriodos(inicios));
                // Period types for the three option slots, in the order of the keys in
                // leerOpciones. The offset is rounded to a whole number; under the default
                // rounding mode a half goes to the even neighbour, so 2.5 becomes 2 and 3.5
                // becomes 4.
                const int clases[] = {1, 2, 5};
                for (size_t i = 0; i < 3; ++i)
                    if (opciones.desfase[i] > 0)
                        paso(PeriodosNomina::ARMAPERIODOS(clases[i], int(std::nearbyint(opciones.desfase[i])), opciones.prefijo[i],
                                                          opciones.dias[i], inicios));
            }
            if (Insta::CIAMO12) paso(ImportarVacacionesSaldos());
        }
        // Done once per run, after the tables of the first company that asks for the increase. The
        // register entry records it, while the session user's flag is set at the end, and not at
        // all if the run is cancelled.
        if (incremento && !incrementoAplicado) {
            EscrituraNomina::ValidaConceptoIncremento(RutinasAsistencia::lVal(ConfigEmpresa().VALOR(QStringLiteral("C_VAC_APLI"))),
                                                      QStringLiteral("C_VAC_APLI"));
            RutinasAsistencia::RegisterPut(QStringLiteral("CONCAUMENTA"), QStringLiteral("1"));
            ConfigEmpresa().Leer(true);
            incrementoAplicado = true;
        }
        // An empty text marks the company without a message. fallo may also have been set by
        // importa for rows with errors, so it is tested separately from ok.
        if (!ok) error(e, QString());
        if (e.fallo) hayError = true;
        nomina.close();
    }
    // actual points into empresas; it is cleared so that a step called outside the loop does not
    // change the last company's status.
    actual = nullptr;
    // Also done after a cancel, because tables finished before it keep their new rows.
    recalculaTipos();
    tBitacora b;
    // A cancel takes precedence over errors, so a run with both is recorded as cancelled.
    if (cancelar) {
        resultado = 1;
        kv::MsgBox(kv::masiva::cierreEmpleados(QStringLiteral("Importación cancelada."), empleados), kv::vbExclamation);
    } else if (hayError) {
        resultado = 2;
        kv::MsgBox(kv::masiva::cierreEmpleados(
                       QStringLiteral("La importación concluyó con errores. Por favor verifique la información de las empresas."), empleados),
                   kv::vbExclamation);
    } else {
        resultado = 0;
        kv::MsgBox(kv::masiva::cierreEmpleados(QStringLiteral("La importación concluyó satisfactoriamente."), empleados), kv::vbInformation);
    }
    // Logged after the branches above, which set resultado.
    b.Grabar(Usuario().USER_ID, 17, 1, resultado, 0, 0, 0);
    if (!cancelar && incremento) {
        Usuario().CONCAUMENTA = true;
        kv::MsgBox(QStringLiteral("Es necesario salir y volver a entrar al sistema por el incremento de conceptos."), kv::vbInformation);
    }
    // Cleared last, since the message and the increase notice above depend on it; without this the
    // object's next run would stop before its first company.
    cancelar = false;
    return true;
}

} // namespace kv::payroll
