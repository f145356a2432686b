/*
 * Repairs the open company database by building a new one beside it, copying and checking the rows
 * there, and then putting it in the old one's place. Repara drives a Reparador: ejecuta refuses or
 * prepares the run, construye fills the new database, cambia swaps the two, and termina cleans up
 * whether or not that worked. The order matters, because the old database stays under its own name
 * until the copy has been verified, checked and stamped with the program version. Failures travel
 * as false plus a message in the shared result, while lesser problems are added to its list of
 * notices.
 */
#include "maintenance/Reparacion.h"

#include "controls/NewModule.h"
#include "controls/nAdo.h"
#include "core/Db.h"
#include "core/Globales.h"
#include "core/Insta.h"
#include "core/DataFolder.h"
#include "core/SqlEjecuta.h"
#include "core/tCacheEstatus.h"
#include "core/tUsuarios.h"
#include "core/ui/ctl_Usuarios.h"
#include "maintenance/BitacoraMantenimiento.h"
#include "maintenance/ChequeosReparacion.h"
#include "maintenance/RespaldoEmpresa.h"
#include "maintenance/Sobrantes.h"
#include "maintenance/VentanaMantenimiento.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <memory>

namespace kv::maintenance {

namespace {
const QString kModReparar = QStringLiteral("UT_REPARAR");

// The company connection turned to another database for the checks, and back on every way out.
class ConexionPrestada {
public:
    // Keeps a null pointer when no company connection was set, so the destructor puts back that
    // state too.
    explicit ConexionPrestada(nConnection& otra) : m_antes(kv::hasCompanyConnection() ? &kv::cnn() : nullptr)
    {
        kv::setCompanyConnection(&otra);
    }
    ~ConexionPrestada() { kv::setCompanyConnection(m_antes); }

private:
    nConnection* m_antes;
};

// One repair run. Its methods share the temporary database's name, the flag telling whether that
// database still has to be removed, and the result being filled, so an object serves for a single
// call of ejecuta followed by termina. It holds references to the options and the result, and both
// must outlive it.
class Reparador {
public:
    Reparador(const OpcionesReparacion& o, ResultadoReparacion& r) : m_op(o), m_r(r) {}

    // Without a hook the step passes. A hook that answers false ends the run with a message naming
    // the step, which is how a failure can be provoked at a chosen point.
    bool paso(const char* nombre)
    {
        if (!m_op.antesDe || m_op.antesDe(QString::fromLatin1(nombre))) return true;
        return falla(QStringLiteral("Falló el paso \"%1\" de la reparación.").arg(QString::fromLatin1(nombre)));
    }
    // The first message stays: a caller that adds its own after an inner failure does not hide the
    // cause. Returning false lets callers write the refusal and the exit in one statement.
    bool falla(const QString& mensaje)
    {
        if (m_r.mensaje.isEmpty()) m_r.mensaje = mensaje;
        return false;
    }
    void info(const QString& texto, qint64 total)
    {
        if (m_op.bitacora) m_op.bitacora->AgregaInfo(texto, total);
    }

    // The cheap refusals come first, before anything is created. The open connection must be the
    // very one gAdo holds, since the database name is read from gAdo while the rows are read
    // through kv::cnn().
    bool ejecuta()
    {
        m_ado = NewModule::shared().gAdo;
        if (!m_ado || !kv::hasCompanyConnection() || &kv::cnn() != &m_ado->connection())
            return falla(QStringLiteral("No hay una empresa abierta que reparar."));
        nConnection& vieja = kv::cnn();
        m_provider = vieja.provider();
        m_nombre = m_provider == nProviderSqlite ? m_ado->AdoJetDatabase() : m_ado->AdoSqlDatabase();

        if (!paso("version")) return false;
        const QVariant version = sql::escalar(vieja, QStringLiteral("SELECT VERSION FROM [INSTALACION DE EMPRESA]"), {},
                                              sql::Donde(kModReparar, QStringLiteral("Repara")), 0.0);
        const QString aviso = AvisoVersionMasNueva(version.toDouble());
        if (!aviso.isEmpty()) return falla(aviso);
        for (const QString& t : tablasDe(vieja))
            if (t.compare(QLatin1String("EMPRESA"), Qt::CaseInsensitive) == 0) return falla(QStringLiteral("Reparar versión anterior."));

        // Rows written by another workstation while the copy runs would be lost.
        if (!paso("usuarios")) return false;
        QList<ctl_Usuarios::Sesion> sesiones;
        if (!ctl_Usuarios::Listar(vieja, Usuario().USER_ID, sesiones)) return falla(QStringLiteral("No se pudo leer quién está conectado."));
        int otros = 0;
        // Sessions whose cuenta is false do not stop the repair.
        for (const auto& s : sesiones) otros += s.cuenta ? 1 : 0;
        if (otros > 0) return falla(AvisoUsuariosConectados(otros));

        // What an earlier repair or restore left is settled before this one starts, unless another
        // operation is at work on the company. This run is marked alive until it ends: beside the
        // file, or on a connection of its own on the server (the company's is closed for the swap).
        std::function<void(bool)> asienta;
        if (m_provider == nProviderSqlite) {
            m_enCurso = std::make_unique<EnCurso>(m_nombre);
            asienta = [&](bool sola) {
                if (sola) AvisaSobrantes(AsientaArchivoSqlite(m_nombre, true), QStringLiteral("Reparación de base de datos"));
            };
        } else {
            // To reach the server again once the company connection is closed.
            m_servidor = servidorDe(vieja, vieja.database().password());
            if (!abreServidor(m_marca))
                return falla(registraError(QStringLiteral("No se pudo conectar con la base de mantenimiento del servidor."), m_marca.lastError().description));
            m_enCurso = std::make_unique<EnCurso>(m_marca, m_nombre);
            asienta = [&](bool sola) {
                if (!sola) return;
                sqlDeleteDatabaseBasura(vieja, m_nombre);
                AvisaSobrantes(AsientaBasesPg(m_marca, m_nombre), QStringLiteral("Reparación de base de datos"));
            };
        }
        if (!m_enCurso->empieza(asienta)) return falla(m_enCurso->sinMarca());
        m_temporal = NombreTemporal(m_nombre, m_provider, QDateTime::currentDateTime());
        // The SQLite temporary name is the same in every run, so a file left by an earlier one
        // would be in the way of the new database. The run is cancelled if it cannot be cleared.
        if (!sqlDeleteDatabase(vieja, m_temporal)) return falla(QStringLiteral("REPARACIÓN CANCELADA."));

        info(QStringLiteral("Creando una Nueva base de Datos"), 0);
        if (!paso("crear")) return false;
        QString error;
        if (m_provider == nProviderSqlite ? !CreateAccess(m_temporal, error) : !CreateSQL(vieja, m_temporal, error))
            return falla(error);
        // From here until the swap succeeds, termina has to remove the temporary database.
        m_creada = true;
        // The connection to the new database is local to construye, so it is gone before cambia
        // starts. PostgreSQL refuses to rename a database that still has sessions.
        const bool ok = construye(vieja);
        return ok && cambia();
    }

    // Everything on the new database, the old one only read.
    bool construye(nConnection& vieja)
    {
        nConnection nueva;
        const bool abierta = m_provider == nProviderSqlite ? OpenAccess2(nueva, m_temporal) : OpenSQL(vieja, m_temporal, nueva);
        if (!abierta) return falla(QStringLiteral("No se pudo abrir la conexión a ") + m_temporal + QLatin1Char('.'));

        OpcionesCopia copia;
        copia.nulosPorDefecto = true;
        const QStringList deNueva = tablasDe(nueva);
        // A table is copied when both the new database and the catalogue know it, compared without
        // regard to case. Any other table gives a notice and the repair goes on, except system
        // tables, which are passed over silently.
        for (const QString& t : tablasDe(vieja)) {
            if (t.startsWith(QLatin1String("sys"), Qt::CaseInsensitive) || t.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive)) continue;
            bool esta = false;
            for (const QString& n : deNueva) esta = esta || n.compare(t, Qt::CaseInsensitive) == 0;
            // The catalogue's own spelling: the log shows it.
            const kv::schema::Table* def = kv::schema::catalogue().find(t);
            if (esta && def) copia.tablas << def->name;
            else m_r.avisos << QStringLiteral("La tabla %1 no es del programa; no se copió.").arg(t);
        }
        copia.sinDuplicados << QStringLiteral("MOVIMIENTOS AUDITORIA");
        if (Insta::swEmpresa == Insta::kEdicion121) copia.sinDuplicados << QStringLiteral("AUDITORIA PROCESOS");
        qint64 antes = 0;
        copia.alEmpezar = [&](const QString& tabla, qint64 total) {
            info(QStringLiteral("Traspasando ") + tabla, total);
            antes = 0;
        };
        // hechas is a running total while the log advances one row at a time, so antes remembers
        // how far it got. Calls with 500 and then 800 make 500 steps and then 300. alEmpezar sets
        // it back to 0, or a following table with fewer rows would show no progress.
        copia.avance = [&](const QString&, qint64 hechas, qint64) {
            if (m_op.bitacora)
                for (; antes < hechas; ++antes) m_op.bitacora->ActualizaInfo();
            if (hechas > 0 && m_op.bitacora) m_op.bitacora->TerminaInfo();
        };
        if (!paso("copia")) return false;
        const ResultadoCopia rc = copiaTablas(vieja, nueva, copia);
        // Taken before the result is tested, so the notices survive a failed copy.
        m_r.avisos << rc.avisos;
        if (!rc.ok) return falla(rc.mensaje);

        if (!paso("verifica")) return false;
        // Must run before the checks below: they delete and change rows in the new database, which
        // would then rightly differ from the old one. It gets the same options as the copy, so
        // both work on the same list of tables.
        const Verificacion v = verificaCopia(vieja, nueva, copia);
        if (!v.ok())
            return falla(QStringLiteral("La copia de la base de datos no coincide con la original en: %1. La base de datos quedó como estaba.")
                             .arg(v.diferentes().join(QStringLiteral(", "))));

        if (!paso("chequeos")) return false;
        {
            ConexionPrestada prestada(nueva);
            if (!nueva.beginTrans()) return falla(nueva.lastError().description);
            // Productivity rows of no year or of payroll 27 are dropped, as every repair has done.
            const sql::Donde donde(kModReparar, QStringLiteral("Repara"));
            // A negative count means failure; deleting no rows is a success. The chain stops at
            // the first failure, and the version stamp comes last in the same transaction, so a
            // database whose checks failed never carries it.
            bool ok = sql::ejecutar(nueva, QStringLiteral("DELETE FROM PRODUCTIVIDAD WHERE PROD_ANIO = 0 OR Prod_NumNomina = 27"), {}, donde) >= 0
                      && Chequeos::Todos(m_op.bitacora) && paso("sello")
                      && sql::ejecutar(nueva, QStringLiteral("UPDATE [INSTALACION DE EMPRESA] SET VERSION = ?, VPROGRAMA = ?"),
                                       {Insta::VersionPrograma, double(NumeroDePrograma())}, sql::Donde(kModReparar, QStringLiteral("Repara")))
                             >= 0;
            // A commit that fails counts as a failed check, and the swap is not attempted.
            if (ok) ok = nueva.commitTrans();
            else nueva.rollbackTrans();
            if (!ok) return falla(QStringLiteral("No se pudieron revisar los datos de la base nueva."));
        }
        return true;
    }

    // The rebuilt database takes the old one's place; the old one is removed last.
    bool cambia()
    {
        // The company's own connection would block the rename, so it is let go first. termina
        // opens it again, on whichever database then bears the company's name.
        SueltaEmpresa();
        QString error;
        if (m_provider == nProviderSqlite) {
            if (!CambiaArchivoSqlite(m_nombre, m_temporal, error, m_op.antesDe)) return falla(error);
            m_creada = false;
            // Text that comes back with a successful swap is passed on as a notice, not as a
            // failure.
            if (!error.isEmpty()) m_r.avisos << error;
            return true;
        }
        nConnection servidor;
        if (!abreServidor(servidor))
            return falla(registraError(QStringLiteral("No se pudo conectar con la base de mantenimiento del servidor."), servidor.lastError().description));
        const QString aparte = m_nombre + QStringLiteral("_R") + QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss"));
        if (!paso("aparte") || !paso("cambio")) return false;
        // Both renames in one transaction: the company's name always names a whole database.
        QString motor;
        bool cambiada = false;
        // Up to 50 tries with a pause of 100 ms, about five seconds of waiting. Only SQLSTATE
        // 55006, object in use, is worth another try; any other error ends the loop at once.
        for (int i = 0; i < 50 && !cambiada; ++i) {
            if (!servidor.beginTrans()) break;
            // The old database must give up the name before the new one can take it, and the
            // second rename is not tried if the first failed.
            cambiada = servidor.execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(identificadorPg(m_nombre), identificadorPg(aparte))) >= 0
                       && servidor.execute(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(identificadorPg(m_temporal), identificadorPg(m_nombre))) >= 0;
            // Read before the rollback, which could replace the error of the failed rename.
            const nDbError e = servidor.lastError();
            if (cambiada) cambiada = servidor.commitTrans();
            else servidor.rollbackTrans();
            if (cambiada) break;
            motor = e.description;
            // A connection just closed may take a moment to leave the server.
            if (e.state != QLatin1String("55006")) break;
            QThread::msleep(100);
        }
        if (!cambiada)
            return falla(registraError(QStringLiteral("No se pudo poner la base de datos nueva en lugar de %1; la anterior sigue en uso.").arg(m_nombre), motor));
        // The temporary name no longer exists, so termina must not try to delete it.
        m_creada = false;
        // The swap is already committed, so failing to drop the old database leaves a notice with
        // its name and the repair still counts as done.
        if (!paso("borrado") || !sqlDeleteDatabase(servidor, aparte))
            m_r.avisos << QStringLiteral("La base de datos anterior quedó como %1; puede borrarla.").arg(aparte);
        return true;
    }

    // A connection on the server's maintenance database, with the company's credentials.
    bool abreServidor(nConnection& servidor)
    {
        // If the connection object cannot open it, the details saved in m_servidor are used.
        // ejecuta fills them while the company connection is still open, as they could not be read
        // from it afterwards.
        if (m_ado && m_ado->ConnectOther(servidor, QStringLiteral("postgres"))) return true;
        return servidor.openPostgres(m_servidor.host, m_servidor.port, QStringLiteral("postgres"), m_servidor.usuario, m_servidor.clave);
    }
    // The engine's own text goes to error.log; the user reads the Spanish one.
    static QString registraError(const QString& texto, const QString& delMotor)
    {
        // Hands the user's text back so that the call can be wrapped in falla. When the engine
        // gave no text, nothing is logged.
        if (!delMotor.trimmed().isEmpty()) {
            Globales::raiseErr(Globales::ErrClass::Other, 0, delMotor.trimmed());
            ManejaError(kModReparar, QStringLiteral("Repara"), QString(), false);
        }
        return texto;
    }

    // Back on the company database, whatever happened; the half-built one removed.
    void termina()
    {
        QString error;
        // Reconnecting comes before the removal because dropping a server database needs a working
        // connection. If it fails, a separate one to the server is tried below. When the run
        // stopped before the swap, the company is still open and this is skipped.
        if (!kv::hasCompanyConnection() && m_ado && !ReconectaEmpresa(QString(), false, error))
            m_r.avisos << QStringLiteral("No se pudo abrir de nuevo la base de datos: ") + error;
        if (!m_creada) return;
        if (m_provider == nProviderSqlite) {
            BorraArchivoSqlite(m_temporal);
        } else if (kv::hasCompanyConnection()) {
            sqlDeleteDatabase(kv::cnn(), m_temporal);
        } else {
            nConnection servidor;
            if (abreServidor(servidor)) sqlDeleteDatabase(servidor, m_temporal);
        }
    }

    nAdo* m_ado = nullptr;
    int m_provider = nProviderNone;
    QString m_nombre, m_temporal;
    ServidorPg m_servidor;
    bool m_creada = false;
    // The run's mark, held until the half-built database is gone (the connection outlives it).
    nConnection m_marca;
    // Must stay declared after m_marca: members are destroyed in reverse order, so the mark goes
    // before the connection it uses.
    std::unique_ptr<EnCurso> m_enCurso;

private:
    const OpcionesReparacion& m_op;
    ResultadoReparacion& m_r;
};
} // namespace

QString AvisoVersionMasNueva(double version)
{
    // The margin absorbs floating-point rounding: with a program at 5.1, a stored 5.1000004 passes
    // and 5.101 is refused. Equal and older versions give an empty text, which means go on.
    if (version <= Insta::VersionPrograma + 1e-6) return {};
    return QStringLiteral("La base de datos es de la versión %1, más reciente que la del programa (%2). "
                          "No se puede reparar con este programa; actualice el programa.")
        .arg(QString::number(version, 'f', 3), QString::number(Insta::VersionPrograma, 'f', 3));
}

long NumeroDePrograma()
{
    const QStringList p = kv::programVersion().split(QLatin1Char('.'));
    // Packs the version into one number: "2.5.7" gives 20507 and "3.1" gives 30100, as an absent
    // or non-numeric part counts as 0. The second and third parts must stay below 100 to keep the
    // order, since 1.100.0 would equal 2.0.0.
    return p.value(0).toLong() * 10000 + p.value(1).toLong() * 100 + p.value(2).toLong();
}

QString NombreTemporal(const QString& base, int provider, const QDateTime& cuando)
{
    // For a base named DEMO this gives DEMO.Reparacion with SQLite, where cuando is not used, and
    // otherwise DEMO_F followed by twelve digits of date and time.
    if (provider == nProviderSqlite) return base + QStringLiteral(".Reparacion");
    return base + QStringLiteral("_F") + cuando.toString(QStringLiteral("yyMMddHHmmss"));
}

ResultadoReparacion Repara(const OpcionesReparacion& opciones)
{
    ResultadoReparacion r;
    Reparador rep(opciones, r);
    // Stays in force until the function returns, so it covers the swap and the reconnection in
    // termina.
    SuspendeVigilancia watch;
    r.ok = rep.ejecuta();
    // Runs after success and failure alike, and before the reads below, which need the company
    // connection open again on the rebuilt database.
    rep.termina();
    if (r.ok) {
        Insta::Leer();
        CacheEstatus().CambioEmpresa();
    }
    return r;
}

} // namespace kv::maintenance
