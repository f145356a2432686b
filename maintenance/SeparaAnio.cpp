#include "maintenance/SeparaAnio.h"

#include "controls/ArchivoPrivado.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/Schema.h"
#include "core/SqlEjecuta.h"
#include "core/clsIni.h"
#include "core/uFiles.h"
#include "maintenance/MotorBases.h"
#include "maintenance/RespaldoEmpresa.h"
#include "maintenance/Sobrantes.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUuid>

namespace kv::maintenance {

namespace {
const QString kSeparaCancelada = QStringLiteral("SEPARACIÓN CANCELADA");

// The dated tables and the column that dates their rows.
const QList<QPair<QString, QString>>& tablasFechadas()
{
    static const QList<QPair<QString, QString>> t = {
        {QStringLiteral("Auditoria Impresion de Credenciales"), QStringLiteral("IFECHA")},
        {QStringLiteral("Registro Movimientos"), QStringLiteral("Reg_Fch")},
        {QStringLiteral("Movimientos Auditoria"), QStringLiteral("Aud_FechaProc")},
        {QStringLiteral("Captura de Produccion"), QStringLiteral("CP_Fecha")},
        {QStringLiteral("Catalogo de Roles Det"), QStringLiteral("Rol_Fecha")},
        {QStringLiteral("Catalogo de Roles"), QStringLiteral("Rol_Fini")},
        {QStringLiteral("Catalogo Dias Festivos"), QStringLiteral("Fecha")},
        {QStringLiteral("Catalogo Movimientos"), QStringLiteral("Actualizacion")},
        {QStringLiteral("Catalogo Periodos"), QStringLiteral("IPFECI")},
        {QStringLiteral("Comedor Exento"), QStringLiteral("Com_Fecha")},
        {QStringLiteral("Movimientos Ausentismos"), QStringLiteral("Aus_Fecha")},
        {QStringLiteral("Movimientos Descansos"), QStringLiteral("Mov_FIni")},
        {QStringLiteral("Periodos Calculos"), QStringLiteral("Per_Anio")},
        {QStringLiteral("Registro de Vacaciones"), QStringLiteral("Vac_Fecha")},
        {QStringLiteral("Registro Incidencias"), QStringLiteral("Inc_Fecha")},
        {QStringLiteral("Registro Permisos"), QStringLiteral("Reg_Fecha")},
        {QStringLiteral("Registro vacaciones"), QStringLiteral("Reg_Fecha")},
    };
    return t;
}

// The two halves of a checksum, which add up row by row.
bool mitades(const QString& suma, quint64& alto, quint64& bajo)
{
    bool a = false, b = false;
    alto = suma.left(16).toULongLong(&a, 16);
    bajo = suma.mid(16).toULongLong(&b, 16);
    return a && b && suma.size() == 32;
}

// The rows left plus the rows moved are the rows there were, value for value.
bool cuadra(const Suma& antes, const Suma& queda, const Suma& movida)
{
    if (antes.filas < 0 || queda.filas < 0 || movida.filas < 0 || antes.filas != queda.filas + movida.filas) return false;
    if (antes.filas == 0) return true;
    quint64 a1, a2, q1, q2, m1, m2;
    if (!mitades(antes.suma, a1, a2)) return false;
    if (queda.filas == 0) q1 = q2 = 0;
    else if (!mitades(queda.suma, q1, q2)) return false;
    if (movida.filas == 0) m1 = m2 = 0;
    else if (!mitades(movida.suma, m1, m2)) return false;
    return a1 == q1 + m1 && a2 == q2 + m2;
}

QStringList columnasComunes(nConnection& a, nConnection& b, const QString& tabla)
{
    const QStringList deB = schema::catalogue().existingColumns(b, tabla);
    QStringList out;
    for (const QString& c : schema::catalogue().existingColumns(a, tabla))
        if (deB.contains(c, Qt::CaseInsensitive)) out << c.toLower();
    out.sort();
    return out;
}

class Separador {
public:
    Separador(nConnection& c, const PeticionSepara& p) : m_c(c), m_p(p) {}
    ResultadoSepara corre();
    // The start's settling of the split the company's mark names.
    QStringList asientaAlAbrir();

private:
    bool paso(const char* nombre)
    {
        if (!m_p.antesDe || m_p.antesDe(QString::fromLatin1(nombre))) return true;
        m_r.mensaje = QStringLiteral("Falló el paso %1.").arg(QString::fromLatin1(nombre));
        return false;
    }
    ResultadoSepara cancela(const QString& mensaje)
    {
        borraHistorico();
        if (m_marcada) quitaMarca();
        if (!mensaje.isEmpty()) m_r.mensaje = mensaje;
        if (!m_r.mensaje.isEmpty()) MsgBox(m_r.mensaje, vbExclamation);
        MsgBox(kSeparaCancelada, vbExclamation);
        m_r.ok = false;
        return m_r;
    }
    bool existe(const QString& nombre);
    bool abreHistorico(const QString& nombre, bool crear);
    void borra(const QString& nombre);
    void borraHistorico();
    bool cambiaNombre();
    void altaEnMenu();
    void quitaDelMenu();
    QString pendiente(const QString& nombre);
    void cierraMarcas();
    bool marca();
    void quitaMarca();
    int asientaLoQueQuedo(ResultadoSepara& terminado, bool alAbrir, bool puedeBorrar = true);
    void nombres();

    nConnection& m_c;
    const PeticionSepara& m_p;
    ResultadoSepara m_r;
    nConnection m_h;
    bool m_creado = false;
    QString m_temporal; // the copy is made under this name, and takes the final one once whole
    QString m_hallado;  // what the run found of an interrupted one and what it did with it
    bool m_marcada = false; // this run wrote the company's mark of a split under way
};

// The mark of a split under way: the historical copy holds it until the split is over, and the
// company takes the run's token in the transaction that deletes the year.
const QString kClavePendiente = QStringLiteral("SEPARACION PENDIENTE");
// The company's mark of a split under way, from before its copy is made until it ends: the year,
// and the historical database's name when it is not the usual one. The start finds by it what a
// killed run left.
const QString kClaveEnCurso = QStringLiteral("SEPARACION EN CURSO");
QString claveDeEmpresa(int y)
{
    return QStringLiteral("SEPARACION %1").arg(y);
}

bool Separador::existe(const QString& nombre)
{
    if (m_c.provider() == nProviderSqlite) return QFileInfo::exists(nombre);
    return m_c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {nombre}).toInt() > 0;
}

bool Separador::abreHistorico(const QString& nombre, bool crear)
{
    m_h.close();
    if (m_c.provider() == nProviderSqlite) {
        if (crear) {
            // Shared as its folder is, as the company's own file; SQLite's -wal and -shm follow it.
            if (!kv::preparaSegunCarpeta(nombre)) {
                m_r.mensaje = QStringLiteral("No se pudo crear el archivo %1: revise que la carpeta exista y que pueda escribir en ella.").arg(nombre);
                return false;
            }
            m_creado = true;
        }
        return m_h.openSqlite(nombre, false, !crear);
    }
    if (crear) {
        if (m_c.execute(QStringLiteral("CREATE DATABASE ") + identificadorPg(nombre)) < 0) return false;
        m_creado = true;
    }
    const ServidorPg s = servidorDe(m_c, m_p.clavePg);
    return m_h.openPostgres(s.host, s.port, nombre, s.usuario, s.clave);
}

void Separador::borra(const QString& nombre)
{
    m_h.close();
    if (m_c.provider() == nProviderSqlite) {
        BorraArchivoSqlite(nombre);
    } else {
        // The server may still be closing the session of a process that died with it open.
        for (int intento = 0; intento < 50; ++intento) {
            if (m_c.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + identificadorPg(nombre)) >= 0 || !existe(nombre)) break;
            QThread::msleep(100);
        }
    }
}

// A historical database this run made (and only that) goes again.
void Separador::borraHistorico()
{
    if (!m_creado) return;
    borra(m_temporal);
    borra(m_r.historico);
    m_creado = false;
}

// The whole copy takes the historical name: before this a kill leaves only the temporary name,
// which the next run recognises as its own and deletes.
bool Separador::cambiaNombre()
{
    m_h.close();
    if (m_c.provider() == nProviderSqlite) {
        for (const QString& f : {m_temporal + QStringLiteral("-wal"), m_temporal + QStringLiteral("-shm")})
            if (QFileInfo::exists(f)) return false; // the copy was not closed whole
        if (!QFile::rename(m_temporal, m_r.historico)) return false;
    } else if (m_c.execute(QStringLiteral("ALTER DATABASE ") + identificadorPg(m_temporal) + QStringLiteral(" RENAME TO ")
                           + identificadorPg(m_r.historico))
               < 0) {
        return false;
    }
    return abreHistorico(m_r.historico, false);
}

// The token of the split under way in an existing historical database; empty when it has none.
QString Separador::pendiente(const QString& nombre)
{
    nConnection h;
    bool abierta = false;
    if (m_c.provider() == nProviderSqlite) {
        abierta = h.openSqlite(nombre, false, true);
    } else {
        const ServidorPg s = servidorDe(m_c, m_p.clavePg);
        abierta = h.openPostgres(s.host, s.port, nombre, s.usuario, s.clave);
    }
    if (!abierta || !schema::catalogue().tableExists(h, QStringLiteral("REGISTRO"))) return QString();
    return h.scalar(QStringLiteral("SELECT VALOR FROM REGISTRO WHERE USUARIO = 0 AND CLAVE = ?"), {kClavePendiente}).toString().trimmed();
}

// What an interrupted run of this year left: a half-made copy goes; a copy whose company
// transaction never committed goes too (the company still holds the year); a split that
// committed is finished (menu entry, mark). 0: go on with the split; 1: finished here
// (terminado holds the result); -1: refused (m_r.mensaje says why). puedeBorrar: no other
// operation is at work on the company; else a copy may be a running split's, and stays.
int Separador::asientaLoQueQuedo(ResultadoSepara& terminado, bool alAbrir, bool puedeBorrar)
{
    if (existe(m_temporal)) {
        if (puedeBorrar) borra(m_temporal);
        if (existe(m_temporal)) {
            m_r.mensaje = QStringLiteral("No se pudo borrar la copia %1 que dejó una separación interrumpida; ciérrela en las demás "
                                         "estaciones y vuelva a intentarlo.")
                              .arg(m_temporal);
            return -1;
        }
        m_hallado = QStringLiteral("Se encontró la copia %1 de una separación interrumpida; se borró.").arg(m_temporal);
    }
    if (!existe(m_r.historico)) return 0;
    const QString token = pendiente(m_r.historico);
    if (token.isEmpty()) {
        // An earlier split's database holds the only copy of that year's rows: never replaced.
        m_r.mensaje = QStringLiteral("Ya existe la base de datos histórica %1 del año %2; contiene los registros de la separación "
                                     "anterior. Muévala o bórrela antes de separar el año de nuevo.")
                          .arg(m_r.historico)
                          .arg(m_p.anio);
        return -1;
    }
    const QString deEmpresa = m_c.scalar(QStringLiteral("SELECT VALOR FROM REGISTRO WHERE USUARIO = 0 AND CLAVE = ?"),
                                         {claveDeEmpresa(m_p.anio)})
                                  .toString()
                                  .trimmed();
    if (deEmpresa != token) {
        // Killed before the company let go of the year: the copy is only a copy.
        if (puedeBorrar) borra(m_r.historico);
        if (existe(m_r.historico)) {
            m_r.mensaje = QStringLiteral("No se pudo borrar la base histórica %1 que dejó una separación interrumpida; ciérrela en las "
                                         "demás estaciones y vuelva a intentarlo.")
                              .arg(m_r.historico);
            return -1;
        }
        quitaDelMenu();
        m_hallado = QStringLiteral("Se encontró la base histórica %1 de una separación interrumpida antes de borrar el año %2 de la "
                                   "empresa; se borró%3.")
                        .arg(m_r.historico)
                        .arg(m_p.anio)
                        .arg(alAbrir ? QStringLiteral(" y el año sigue en la empresa") : QStringLiteral(" y el año se separa de nuevo"));
        return 0;
    }
    // The company committed: only the menu entry and the mark may be missing.
    if (!abreHistorico(m_r.historico, false)) {
        m_r.mensaje = m_h.lastError().description;
        return -1;
    }
    altaEnMenu();
    cierraMarcas();
    terminado = m_r;
    terminado.ok = true;
    terminado.mensaje = QStringLiteral("La separación del año %1 ya se había hecho: sus registros están en la base histórica %2. Se "
                                       "terminó de darla de alta en el menú de empresas.")
                            .arg(m_p.anio)
                            .arg(m_r.historico);
    return 1;
}

void Separador::altaEnMenu()
{
    clsIni menu;
    menu.ReadFile(m_p.menu.isEmpty() ? clsIni::archivo() : m_p.menu);
    menu.dbDelete(m_r.historico);
    const QString base = m_c.databaseName();
    int i = menu.dbFind(base);
    if (i == 0 && m_c.provider() == nProviderSqlite) i = menu.dbFind(QFileInfo(base).absoluteFilePath());
    if (i == 0) {
        MsgBox(QStringLiteral("No se pudo dar de alta la empresa, dar de alta manualmente."), vbExclamation);
    } else {
        menu.Add(menu.Data(i, clsIni::Nombre).trimmed() + QStringLiteral(" Histórico ") + QString::number(m_p.anio),
                 QStringLiteral("Historico"), menu.Data(i, clsIni::Servidor).toInt(), menu.Data(i, clsIni::Ubicacion), m_r.historico,
                 menu.Data(i, clsIni::Usuario), menu.Data(i, clsIni::Clave), menu.Data(i, clsIni::Red) == QLatin1String("1"),
                 menu.Data(i, clsIni::Consolidar) == QLatin1String("1"), menu.Data(i, clsIni::Inicio));
    }
    if (!menu.SaveFile()) MsgBox(menu.error(), vbExclamation);
}

// The split is over: the historical copy's mark goes first (without it the copy is an ordinary
// finished one), then the company's.
void Separador::cierraMarcas()
{
    if (m_h.execute(QStringLiteral("DELETE FROM REGISTRO WHERE USUARIO = 0 AND CLAVE = ?"), {kClavePendiente}) >= 0)
        m_c.execute(QStringLiteral("DELETE FROM REGISTRO WHERE USUARIO = 0 AND CLAVE IN (?, ?)"), {claveDeEmpresa(m_p.anio), kClaveEnCurso});
    m_h.close();
}

bool Separador::marca()
{
    const QString valor = m_r.historico == nombreHistorico(m_c, m_p.anio)
                              ? QString::number(m_p.anio)
                              : QString::number(m_p.anio) + QLatin1Char('\t') + m_r.historico;
    m_marcada = m_c.execute(QStringLiteral("DELETE FROM REGISTRO WHERE USUARIO = 0 AND CLAVE = ?"), {kClaveEnCurso}) >= 0
                && m_c.execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, ?, ?)"), {kClaveEnCurso, valor}) == 1;
    return m_marcada;
}

void Separador::quitaMarca()
{
    m_c.execute(QStringLiteral("DELETE FROM REGISTRO WHERE USUARIO = 0 AND CLAVE = ?"), {kClaveEnCurso});
    m_marcada = false;
}

void Separador::nombres()
{
    m_r.historico = m_p.historico.isEmpty() ? nombreHistorico(m_c, m_p.anio) : m_p.historico;
    m_temporal = m_c.provider() == nProviderSqlite ? m_r.historico + QStringLiteral(".kvsepara") : m_r.historico + QStringLiteral("_sep");
}

QStringList Separador::asientaAlAbrir()
{
    nombres();
    ResultadoSepara terminado;
    const int r = asientaLoQueQuedo(terminado, true);
    if (r < 0) return {m_r.mensaje};
    // Settled: the mark goes (a split that committed lost its own with its marks).
    quitaMarca();
    if (r == 1) return {terminado.mensaje};
    return m_hallado.isEmpty() ? QStringList() : QStringList{m_hallado};
}

void Separador::quitaDelMenu()
{
    clsIni menu;
    menu.ReadFile(m_p.menu.isEmpty() ? clsIni::archivo() : m_p.menu);
    if (menu.dbFind(m_r.historico) == 0) return;
    menu.dbDelete(m_r.historico);
    if (!menu.SaveFile()) MsgBox(menu.error(), vbExclamation);
}

ResultadoSepara Separador::corre()
{
    const int y = m_p.anio;
    if (y == 0) return m_r;
    const QList<int> anios = CargaAnosNomina(m_c);
    if (!anios.isEmpty() && y == anios.first()) {
        MsgBox(QStringLiteral("No se puede separar Kronvale del año en curso."), vbExclamation);
        return m_r;
    }
    nombres();
    // What a killed run of this year left is settled first, unless another operation is at work
    // on the company. This run is marked alive.
    EnCurso enCurso(m_c);
    ResultadoSepara terminado;
    int asentado = 0;
    const bool marcada = enCurso.empieza([&](bool sola) { asentado = asientaLoQueQuedo(terminado, false, sola); });
    switch (asentado) {
    case 1:
        MsgBox(terminado.mensaje, vbInformation);
        return terminado;
    case -1:
        return cancela(QString());
    default:
        break;
    }
    if (!m_hallado.isEmpty()) {
        m_r.avisos << m_hallado;
        MsgBox(m_hallado, vbInformation);
    }
    if (!marcada) return cancela(enCurso.sinMarca());
    auto agrega = [&](const QString& t, qint64 n) {
        if (m_p.agrega) m_p.agrega(t, n);
    };
    agrega(QStringLiteral("Creando una nueva base de Datos"), 0);
    QString error;
    if (!marca()) return cancela(m_c.lastError().description);
    if (!paso("creacion") || !abreHistorico(m_temporal, true) || !CreaBdVacia(m_h, error))
        return cancela(error.isEmpty() && m_r.mensaje.isEmpty() ? m_h.lastError().description + m_c.lastError().description : error);

    // Every table goes whole but the dated ones, which take the year's rows.
    OpcionesCopia o;
    QStringList fechadas;
    for (const QString& t : tablasDe(m_c)) {
        if (t.contains(QLatin1String("locks"), Qt::CaseInsensitive)) continue;
        o.tablas << t;
        const QString cond = condicionDelAnio(t, y, m_c);
        if (!cond.isEmpty()) {
            o.condiciones.insert(t, cond);
            fechadas << t;
        }
    }
    o.avance = [&](const QString& t, qint64 hechas, qint64 total) {
        if (hechas == 0 || hechas == total) agrega(QStringLiteral("Traspasando [") + t + QLatin1Char(']'), total);
    };
    if (!paso("copia")) return cancela(QString());
    const ResultadoCopia copia = copiaTablas(m_c, m_h, o);
    if (!copia.ok) return cancela(copia.mensaje);
    // A dated table that left a column behind keeps its rows in the company.
    QStringList aBorrar;
    for (const QString& t : fechadas) {
        const QStringList enHistorico = schema::catalogue().existingColumns(m_h, t);
        bool completa = !enHistorico.isEmpty();
        for (const QString& col : schema::catalogue().existingColumns(m_c, t))
            completa = completa && enHistorico.contains(col, Qt::CaseInsensitive);
        if (completa) aBorrar << t;
        else m_r.conservadas << t;
    }

    // The copy is whole: it says so (the company's mark of the split stays in the company), and
    // takes its final name.
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (m_h.execute(QStringLiteral("DELETE FROM REGISTRO WHERE USUARIO = 0 AND CLAVE = ?"), {kClaveEnCurso}) < 0
        || m_h.execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, ?, ?)"), {kClavePendiente, token}) != 1)
        return cancela(m_h.lastError().description);
    if (!paso("cambio")) return cancela(QString());
    if (!cambiaNombre()) return cancela(QStringLiteral("No se pudo dar a la copia el nombre %1.").arg(m_r.historico));

    // The year leaves the company in one transaction, which stands only when the rows left plus
    // the rows moved are the rows there were. It takes the copy's token with it.
    if (!paso("borrado")) return cancela(QString());
    struct Cuenta {
        QString tabla;
        QStringList columnas;
        Suma antes;
    };
    QList<Cuenta> cuentas;
    if (!m_c.beginTrans()) return cancela(m_c.lastError().description);
    bool ok = true;
    for (const QString& t : aBorrar) {
        Cuenta k{t, columnasComunes(m_c, m_h, t), {}};
        k.antes = sumaTabla(m_c, t, k.columnas);
        cuentas << k;
        if (sql::ejecutar(m_c, QStringLiteral("DELETE FROM [") + t + QStringLiteral("] WHERE ") + o.condiciones.value(t), {},
                          sql::Donde(QStringLiteral("UT_EXP_YEAR"), QStringLiteral("Repara")))
            < 0) {
            ok = false;
            break;
        }
    }
    const QString clave = claveDeEmpresa(y);
    ok = ok && m_c.execute(QStringLiteral("DELETE FROM REGISTRO WHERE USUARIO = 0 AND CLAVE = ?"), {clave}) >= 0
         && m_c.execute(QStringLiteral("INSERT INTO REGISTRO (USUARIO, CLAVE, VALOR) VALUES (0, ?, ?)"), {clave, token}) == 1;
    QStringList descuadradas;
    for (const Cuenta& k : cuentas)
        if (ok && !cuadra(k.antes, sumaTabla(m_c, k.tabla, k.columnas), sumaTabla(m_h, k.tabla, k.columnas))) descuadradas << k.tabla;
    // Tables copied whole are the same on both sides.
    QStringList enteras;
    for (const QString& t : o.tablas)
        if (!fechadas.contains(t)) enteras << t;
    // REGISTRO carries the marks of the split on both sides.
    enteras.removeIf([](const QString& t) { return t.compare(QLatin1String("REGISTRO"), Qt::CaseInsensitive) == 0; });
    const Verificacion v = verifica(m_c, m_h, enteras);
    descuadradas << v.diferentes();
    // The menu lists the historical database before the company lets the year go, so that the
    // year is never in a database the menu does not show.
    const bool enMenu = ok && descuadradas.isEmpty() && paso("menu");
    if (enMenu) altaEnMenu();
    if (!ok || !descuadradas.isEmpty() || !paso("confirmacion") || !m_c.commitTrans()) {
        const QString motivo = !descuadradas.isEmpty()
                                   ? QStringLiteral("La base histórica no coincide con la de la empresa en: ") + descuadradas.join(QStringLiteral(", "))
                                   : m_r.mensaje.isEmpty() ? m_c.lastError().description : m_r.mensaje;
        m_c.rollbackTrans();
        if (enMenu) quitaDelMenu();
        return cancela(motivo);
    }
    m_creado = false; // the company no longer holds the year: the historical database stays
    if (paso("cierre")) cierraMarcas();
    m_h.close();
    if (!m_r.conservadas.isEmpty())
        MsgBox(QStringLiteral("Las tablas %1 tienen campos que la base histórica no tiene; sus registros del año se copiaron sin ellos y se "
                              "quedaron también en la empresa.")
                   .arg(m_r.conservadas.join(QStringLiteral(", "))),
               vbExclamation);
    MsgBox(QStringLiteral("Proceso concluido satisfactoriamente."), vbInformation);
    m_r.ok = true;
    return m_r;
}
} // namespace

QList<int> CargaAnosNomina(nConnection& c)
{
    QList<int> out;
    nRecordset rs = sql::abrir(c, QStringLiteral("SELECT DISTINCT REG_FCH FROM [REGISTRO MOVIMIENTOS] ORDER BY REG_FCH DESC"), {},
                               sql::Donde(QStringLiteral("UT_EXP_YEAR"), QStringLiteral("CargaAnosNomina")));
    for (; rs.ok() && !rs.eof(); rs.moveNext()) {
        const int y = rs.toDate(QStringLiteral("REG_FCH")).year();
        if (y > 0 && !out.contains(y)) out << y;
    }
    return out;
}

QString condicionDelAnio(const QString& tabla, int y, const nConnection& c)
{
    for (const auto& [t, col] : tablasFechadas()) {
        if (t.compare(tabla, Qt::CaseInsensitive) != 0) continue;
        if (col == QLatin1String("Per_Anio")) return col + QStringLiteral(" = ") + QString::number(y);
        const QString d1 = Sql::sqlDateTimeProveedor(QDate(y, 1, 1).startOfDay(), c.provider());
        const QString d2 = Sql::sqlDateTimeProveedor(QDate(y + 1, 1, 1).startOfDay(), c.provider());
        auto dentro = [&](const QString& columna) { return QStringLiteral("(%1 >= %2 AND %1 < %3)").arg(columna, d1, d2); };
        if (col == QLatin1String("IPFECI")) return QLatin1Char('(') + dentro(col) + QStringLiteral(" OR ") + dentro(QStringLiteral("IPFECF")) + QLatin1Char(')');
        return dentro(col);
    }
    return QString();
}

QString nombreHistorico(nConnection& c, int y)
{
    const QString anio = QStringLiteral("_Historico_") + QString::number(y);
    if (c.provider() == nProviderPostgres) return c.databaseName() + anio;
    const QString b = c.databaseName();
    QString ext = uFiles::GetExtension(b);
    if (ext.isEmpty()) ext = QStringLiteral("db");
    return uFiles::GetFileNom(b) + anio + QLatin1Char('.') + ext;
}

ResultadoSepara SeparaAnio(nConnection& c, const PeticionSepara& p)
{
    Separador s(c, p);
    return s.corre();
}

QStringList AsientaSeparacion(nConnection& c, const QString& menu, const QString& clavePg)
{
    if (!schema::catalogue().tableExists(c, QStringLiteral("REGISTRO"))) return {};
    const QString marca =
        c.scalar(QStringLiteral("SELECT VALOR FROM REGISTRO WHERE USUARIO = 0 AND CLAVE = ?"), {kClaveEnCurso}).toString().trimmed();
    if (marca.isEmpty()) return {};
    PeticionSepara p;
    p.anio = marca.section(QLatin1Char('\t'), 0, 0).toInt();
    p.historico = marca.section(QLatin1Char('\t'), 1);
    p.menu = menu;
    p.clavePg = clavePg.isEmpty() ? c.database().password() : clavePg;
    if (p.anio <= 0) {
        c.execute(QStringLiteral("DELETE FROM REGISTRO WHERE USUARIO = 0 AND CLAVE = ?"), {kClaveEnCurso});
        return {};
    }
    Separador s(c, p);
    return s.asientaAlAbrir();
}

} // namespace kv::maintenance
