#include "maintenance/RecuperaEmpresa.h"

#include "controls/ArchivoPrivado.h"
#include "controls/nSqliteHeader.h"
#include "core/Globales.h"
#include "core/Gzip.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/Presencia.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tBitacora.h"
#include "core/tUsuarios.h"
#include "maintenance/MotorBases.h"
#include "maintenance/RespaldoEmpresa.h"
#include "maintenance/Sobrantes.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

namespace kv::maintenance {

namespace {
const QString kTituloRecuperacion = QStringLiteral("Recuperación");

QString kbytesRecupera(qint64 bytes)
{
    return QString::number(bytes / 1024) + QStringLiteral(" Kbytes");
}

// Whether a pg_restore script makes its schema itself (a "public" one is left to the server).
bool creaSuEsquema(const QString& script)
{
    QFile f(script);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    while (!f.atEnd()) {
        const QByteArray l = f.readLine();
        if (l.startsWith("CREATE SCHEMA ")) return true;
        if (l.startsWith("CREATE TABLE ") || l.startsWith("COPY ")) break;
    }
    return false;
}

bool existeEsquema(nConnection& c, const QString& esquema)
{
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = ?"), {esquema}).toInt() > 0;
}

class Recuperador {
public:
    Recuperador(nConnection& c, const PeticionRecupera& p) : m_c(c), m_p(p), m_enCurso(c) {}
    ResultadoRecupera corre();

private:
    bool paso(const QString& nombre)
    {
        if (!m_p.antesDe || m_p.antesDe(nombre)) return true;
        m_error = QStringLiteral("Falló el paso %1.").arg(nombre);
        return false;
    }
    void agrega(const QString& t, const QString& v = QString()) const
    {
        if (m_p.agrega) m_p.agrega(t, v);
        if (m_p.tiempo) m_p.tiempo(m_reloj.elapsed());
    }
    // Why the backup may not be restored into this server company: its schema, other than the
    // company's, is another's on the server (empty when it may).
    QString esquemaAjeno(const QString& delRespaldo)
    {
        const QString actual = m_c.scalar(QStringLiteral("SELECT current_schema()")).toString();
        if (delRespaldo.isEmpty() || delRespaldo == actual || !existeEsquema(m_c, delRespaldo)) return QString();
        return QStringLiteral("El respaldo se recupera en el esquema %1, que ya existe en el servidor.").arg(delRespaldo);
    }
    ResultadoRecupera cancela(const QString& mensaje = QString())
    {
        if (!m_c.isOpen() && !m_archivo.isEmpty()) reabre();
        agrega(QStringLiteral("Cancelado"));
        // One box: why, when there is a why, and that nothing was restored.
        const QString cancelada = QStringLiteral("RECUPERACIÓN CANCELADA.");
        MsgBox(mensaje.isEmpty() ? cancelada : mensaje + QStringLiteral("\n\n") + cancelada, vbExclamation, kTituloRecuperacion);
        m_r.cancelado = true;
        m_r.mensaje = mensaje;
        return m_r;
    }
    bool reabre() { return m_c.openSqlite(m_archivo, false, true); }
    // Unpacks the joined data into destino; the data's check of the record is taken as they are
    // read, and a difference fails the restore before anything is replaced.
    bool descomprime(const QString& unido, const QString& destino);
    bool restauraSqlite(const QString& unido);
    bool restauraPostgres(const QString& unido);
    // The restored database against the backup's record; a backup without one is checked by the
    // engine's own test.
    bool verificaRestaurada(nConnection& n);

    nConnection& m_c;
    const PeticionRecupera& m_p;
    ResultadoRecupera m_r;
    EnCurso m_enCurso; // this run's mark and working files
    RegistroRespaldo m_registro;
    bool m_conRegistro = false;
    bool m_datosVerificados = false; // the unpacked data are the ones the record describes
    QString m_archivo;
    QString m_origen; // the backup, as a later start names it: its file and when it was made
    QString m_error;
    RelojDeTrabajo m_reloj;
};

bool Recuperador::descomprime(const QString& unido, const QString& destino)
{
    const QStorageInfo disco(QFileInfo(destino).absolutePath());
    const qint64 limite = disco.isValid() ? disco.bytesAvailable() : (qint64(1) << 40);
    HuellaDatos huella;
    if (QString e = kv::gzip::decompressFile(unido, destino, limite, std::ref(huella)); !e.isEmpty()) {
        // The joined copy is the program's own: the user knows the backup by the file chosen.
        m_error = e.replace(QFileInfo(unido).absoluteFilePath(), QFileInfo(m_p.respaldo).fileName())
                      .replace(unido, QFileInfo(m_p.respaldo).fileName());
        return false;
    }
    if (m_p.valor) m_p.valor(QStringLiteral("100%"));
    if (m_conRegistro && !m_registro.huella.isEmpty()) {
        if (!huella.igualA(m_registro)) {
            m_error = QStringLiteral("El respaldo está dañado: sus datos no son los que se respaldaron.");
            return false;
        }
        m_datosVerificados = true;
    }
    return true;
}

bool Recuperador::verificaRestaurada(nConnection& n)
{
    if (!paso(QStringLiteral("verificacion"))) return false;
    // A database file whose bytes are the backup's own needs no check of the engine's (the swap
    // makes one on the file in place).
    if (n.provider() == nProviderSqlite && !m_datosVerificados
        && n.scalar(QStringLiteral("PRAGMA quick_check")).toString() != QLatin1String("ok")) {
        m_error = QStringLiteral("La base de datos del respaldo está dañada.");
        return false;
    }
    if (m_conRegistro) {
        const QStringList dif = difiereDelRegistro(n, m_registro);
        if (!dif.isEmpty()) {
            m_error = QStringLiteral("La base recuperada no coincide con el respaldo en las tablas: ") + dif.join(QStringLiteral(", "));
            return false;
        }
    } else if (!schema::catalogue().tableExists(n, QStringLiteral("INSTALACION DE EMPRESA"))) {
        m_error = QStringLiteral("El respaldo no contiene una base de datos de Kronvale.");
        return false;
    }
    m_r.version = n.scalar(QStringLiteral("SELECT VERSION FROM [INSTALACION DE EMPRESA]")).toDouble();
    return n.execute(QStringLiteral("DELETE FROM [USUARIOS LOCKS]")) >= 0;
}

bool Recuperador::restauraSqlite(const QString& unido)
{
    m_archivo = m_c.databaseName();
    const QString nuevo = m_enCurso.trabajo(m_archivo + QLatin1String(kFinRecupera));
    agrega(QStringLiteral("Descomprimiendo..."));
    if (!paso(QStringLiteral("descompresion")) || !descomprime(unido, nuevo)) return false;
    if (!nIsSqliteFile(nuevo)) {
        m_error = QStringLiteral("El respaldo no contiene una base de datos SQLite.");
        return false;
    }
    {
        nConnection n;
        if (!n.openSqlite(nuevo, false, true)) {
            Globales::raiseErr(Globales::ErrClass::Other, 0, n.lastError().description);
            ManejaError(QStringLiteral("UT_RECUPERA"), QStringLiteral("restauraSqlite"), QString(), false);
            m_error = QStringLiteral("No se pudo abrir la base de datos del respaldo.");
            return false;
        }
        if (!verificaRestaurada(n)) return false;
    }
    agrega(QStringLiteral("Copiando...."));
    // The working files go before the swap, the restored file alone stays: whatever a stop leaves
    // after it is the old file, which tells its state.
    m_enCurso.borraTrabajo({nuevo});
    m_c.close();
    QString error;
    // Once the swap begins, a note beside the company tells a later start which backup it takes;
    // it goes with the old file.
    const QString nota = m_archivo + QLatin1String(kFinOrigen);
    const bool cambiado = CambiaArchivoSqlite(m_archivo, nuevo, error, [&](const QString& p) {
        if (p == QLatin1String("aparte")) {
            QFile f(nota);
            if (!abreSegunCarpeta(f) || f.write(m_origen.toUtf8()) < 0 || !f.flush()) return false;
        }
        return !m_p.antesDe || m_p.antesDe(p);
    });
    if (!QFileInfo::exists(m_archivo + QLatin1String(kFinAparte))) QFile::remove(nota);
    const bool abierta = reabre();
    // The company as its users know it, never its file's path.
    // The file's leftovers (its name and an ending) keep their path: the user may need to find them.
    const QString empresa = QStringLiteral("«") + m_p.empresa.trimmed() + QStringLiteral("»");
    for (const QString& ruta : {QFileInfo(m_archivo).absoluteFilePath(), m_archivo})
        error.replace(QRegularExpression(QRegularExpression::escape(ruta) + QStringLiteral("(?![.\\w])")), empresa);
    if (!cambiado || !abierta) {
        m_error = abierta ? error : error + QStringLiteral(" No se pudo volver a abrir la base de datos.");
        return false;
    }
    agrega(QString(), kbytesRecupera(QFileInfo(m_archivo).size()));
    return true;
}

// The archive is loaded into a schema of its own (the company's untouched), verified there, and
// only then do the two schemas change names in one transaction; the old one is dropped last.
// A run stopped at any point leaves either the company as it was or the restored one whole, and
// what it left is settled at the next start or the next restore.
bool Recuperador::restauraPostgres(const QString& unido)
{
    const QString archivo = m_enCurso.trabajo(trabajoDeEmpresa(m_c, QStringLiteral(".dump")));
    agrega(QStringLiteral("Descomprimiendo..."));
    if (!paso(QStringLiteral("descompresion")) || !descomprime(unido, archivo)) return false;
    {
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly) || f.read(5) != "PGDMP") {
            m_error = QStringLiteral("El respaldo no contiene un archivo de pg_dump.");
            return false;
        }
    }
    const ServidorPg s = servidorDe(m_c, m_p.clavePg);
    QByteArray lista;
    if (!correClientePg(QStringLiteral("pg_restore"), {QStringLiteral("-l"), archivo}, s, m_error, &lista)) return false;
    // The schema the archive restores into, from its table of contents.
    static const QRegularExpression reEsquema(QStringLiteral("^\\d+; \\d+ \\d+ SCHEMA - (\\S+) "), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = reEsquema.match(QString::fromUtf8(lista));
    const QString delArchivo = m.hasMatch() ? m.captured(1) : m_registro.esquema;
    if (delArchivo.isEmpty()) {
        m_error = QStringLiteral("No se encontró el esquema de la empresa en el respaldo.");
        return false;
    }
    const QString actual = s.esquema;
    const QString nuevo = actual + QLatin1String(kFinEsquemaNuevo);
    const QString aparte = actual + QLatin1String(kFinEsquemaAparte);
    if (const QString no = esquemaAjeno(delArchivo); !no.isEmpty()) {
        m_error = no;
        return false;
    }
    while (m_c.transactionDepth() > 0) m_c.rollbackTrans();
    const QString script = m_enCurso.trabajo(trabajoDeEmpresa(m_c, QStringLiteral(".sql")));
    const QString carga = m_enCurso.trabajo(trabajoDeEmpresa(m_c, QStringLiteral("_carga.sql")));
    {
        // The archive as a script, read by no server.
        // pg_restore writes into the empty file and keeps its mode.
        QProcess p;
        if (preparaPrivado(script)) p.start(programaPg(s, QStringLiteral("pg_restore")), {QStringLiteral("--no-owner"), QStringLiteral("-f"), script, archivo});
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            Globales::raiseErr(Globales::ErrClass::Other, 0, QString::fromLocal8Bit(p.readAllStandardError()).trimmed() + p.errorString());
            ManejaError(QStringLiteral("UT_RECUPERA"), QStringLiteral("pg_restore"), QString(), false);
            m_error = QStringLiteral("No se pudo leer el respaldo con pg_restore; el detalle quedó en el registro de errores.");
            return false;
        }
    }
    {
        // One transaction: the archive's schema name is free only inside it (the company's own
        // schema steps aside and comes back), and the loaded schema leaves it under its own name.
        const QString carga0 = delArchivo + QStringLiteral("_kvcarga");
        QString t = QStringLiteral("\\set ON_ERROR_STOP on\nBEGIN;\n");
        if (delArchivo == actual) t += QStringLiteral("ALTER SCHEMA %1 RENAME TO %2;\n").arg(identificadorPg(actual), identificadorPg(carga0));
        if (!creaSuEsquema(script)) t += QStringLiteral("CREATE SCHEMA %1;\n").arg(identificadorPg(delArchivo));
        t += QStringLiteral("\\i '%1'\n").arg(QString(script).replace(QLatin1Char('\''), QStringLiteral("''")));
        t += QStringLiteral("ALTER SCHEMA %1 RENAME TO %2;\n").arg(identificadorPg(delArchivo), identificadorPg(nuevo));
        if (delArchivo == actual) t += QStringLiteral("ALTER SCHEMA %1 RENAME TO %2;\n").arg(identificadorPg(carga0), identificadorPg(actual));
        t += QStringLiteral("COMMIT;\n");
        QFile f(carga);
        if (!abrePrivado(f) || f.write(t.toUtf8()) < 0) {
            m_error = QStringLiteral("No se pudo preparar la carga del respaldo.");
            return false;
        }
    }
    agrega(QStringLiteral("Restaurando la base de datos"));
    auto descarta = [&]() {
        m_c.execute(QStringLiteral("DROP SCHEMA IF EXISTS ") + identificadorPg(nuevo) + QStringLiteral(" CASCADE"));
        return false;
    };
    if (!paso(QStringLiteral("carga"))
        || !correClientePg(QStringLiteral("psql"),
                           {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-f"), carga},
                           s, m_error))
        return descarta();
    // The loaded schema is checked as the company would read it, then the connection goes back.
    const QString ruta = m_c.scalar(QStringLiteral("SHOW search_path")).toString();
    bool verificada = m_c.execute(QStringLiteral("SET search_path TO ") + identificadorPg(nuevo)) >= 0 && verificaRestaurada(m_c);
    if (m_c.execute(QStringLiteral("SET search_path TO ") + ruta) < 0) verificada = false;
    if (!verificada) {
        if (m_error.isEmpty()) m_error = QStringLiteral("No se pudo revisar la base de datos recuperada.");
        return descarta();
    }
    // The working files go before the swap: whatever a stop leaves after it is the old schema alone.
    m_enCurso.borraTrabajo();
    if (!paso(QStringLiteral("aparte")) || !paso(QStringLiteral("cambio"))) return descarta();
    // The restored schema names its backup until the old one is dropped, for a start after a stop;
    // then it gets back the comment the backup gave it, which the note carries on its next lines
    // for a start that finds the note alone.
    const QString comentario =
        m_c.scalar(QStringLiteral("SELECT obj_description(oid, 'pg_namespace') FROM pg_namespace WHERE nspname = ?"), {nuevo}).toString();
    QString nota = QLatin1String(kNotaOrigen) + QString(m_origen).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!comentario.isEmpty()) nota += QLatin1Char('\n') + comentario;
    bool cambiado = m_c.execute(QStringLiteral("COMMENT ON SCHEMA %1 IS %2").arg(identificadorPg(nuevo), Sql::quote(nota))) >= 0;
    cambiado = cambiado && m_c.beginTrans();
    cambiado = cambiado && m_c.execute(QStringLiteral("ALTER SCHEMA ") + identificadorPg(actual) + QStringLiteral(" RENAME TO ") + identificadorPg(aparte)) >= 0
               && m_c.execute(QStringLiteral("ALTER SCHEMA ") + identificadorPg(nuevo) + QStringLiteral(" RENAME TO ") + identificadorPg(actual)) >= 0;
    if (cambiado) cambiado = m_c.commitTrans();
    else m_c.rollbackTrans();
    if (!cambiado) {
        m_error = QStringLiteral("No se pudo poner la base de datos recuperada en lugar de la actual; la actual sigue en uso.");
        return descarta();
    }
    if (!paso(QStringLiteral("borrado")) || m_c.execute(QStringLiteral("DROP SCHEMA ") + identificadorPg(aparte) + QStringLiteral(" CASCADE")) < 0) {
        // The restore is in place; the old schema only takes room, and the next start drops it.
        MsgBox(QStringLiteral("La base de datos anterior quedó en el esquema %1; puede borrarlo.").arg(aparte), vbExclamation,
               kTituloRecuperacion);
    } else if (paso(QStringLiteral("comentario"))) {
        // (Stopped before it, the next start finds the note and puts the comment back.)
        m_c.execute(QStringLiteral("COMMENT ON SCHEMA ") + identificadorPg(actual) + QStringLiteral(" IS ") +
                    (comentario.isEmpty() ? QStringLiteral("NULL") : Sql::quote(comentario)));
    }
    return true;
}

ResultadoRecupera Recuperador::corre()
{
    if (m_p.otrosUsuarios && m_p.otrosUsuarios() > 0) {
        m_r.mensaje = QStringLiteral("Existen otros usuarios conectados a la base de datos.\nNo puede continuar con la operación.");
        MsgBox(m_r.mensaje, vbExclamation);
        return m_r;
    }
    const bool pg = m_c.provider() == nProviderPostgres;
    if (!pg) m_archivo = m_c.databaseName();
    // A company file another program holds cannot be replaced: said before any work, naming them.
    if (!pg) {
        if (const QStringList otros = otrosPresentes(m_archivo); !otros.isEmpty())
            return cancela(QStringLiteral("La empresa %1 está abierta en %2: %3. Ciérrela allí e intente de nuevo.")
                               .arg(m_p.empresa.trimmed(), otros.size() == 1 ? QStringLiteral("otro programa") : QStringLiteral("otros programas"),
                                    enumera(otros)));
    }
    // What an earlier restore or repair left is settled before this one starts, unless another
    // operation is at work on the company. This run is marked alive.
    if (!m_enCurso.empieza([&](bool sola) {
            if (sola) AvisaSobrantes(pg ? AsientaEsquemasPg(m_c) : AsientaArchivoSqlite(m_archivo, true), kTituloRecuperacion);
        })) {
        m_r.mensaje = m_enCurso.sinMarca();
        MsgBox(m_r.mensaje, vbExclamation, kTituloRecuperacion);
        return m_r;
    }
    EncabezadoRespaldo enc;
    {
        QFile f(m_p.respaldo);
        if (!f.exists()) {
            MsgBox(QStringLiteral("No existe respaldo."), vbInformation, kTituloRecuperacion);
            return m_r;
        }
        if (!f.open(QIODevice::ReadOnly)) {
            if (const QString no = sinPermisoDeLeer(m_p.respaldo); !no.isEmpty()) return cancela(no);
        }
        if (!f.isOpen() || !leeEncabezado(f, enc) || (enc.etiqueta != "Paylorn" && enc.etiqueta != "KRONVAL"))
            return cancela(QStringLiteral("No es un archivo de respaldos válido."));
    }
    {
        const QDateTime hecho = deFechaOle(enc.fecha);
        m_origen = QStringLiteral("%1 (hecho el %2 a las %3)")
                       .arg(QFileInfo(m_p.respaldo).fileName(), hecho.toString(QStringLiteral("dd/MM/yyyy")),
                            hecho.toString(QStringLiteral("HH:mm")));
    }
    // What the backup is for is read before anything is asked: a backup of the other engine, of
    // a newer program, or of a schema another company holds on the server is refused at once.
    if (const QString no = rechazoDeTipo(enc.tipo, m_c.provider()); !no.isEmpty()) return cancela(no);
    m_conRegistro = RegistroRespaldo::lee(enc.registro(), m_registro);
    if (m_conRegistro && (m_registro.programa > Insta::VersionPrograma + 1e-9 || m_registro.version > Insta::VersionPrograma + 1e-9))
        return cancela(QStringLiteral("El respaldo es de una versión más reciente del programa (%1); esta versión (%2) no puede "
                                      "recuperarlo.")
                           .arg(qMax(m_registro.programa, m_registro.version), 0, 'f', 3)
                           .arg(Insta::VersionPrograma, 0, 'f', 3));
    if (pg && m_conRegistro) {
        // An archive of a newer server holds what an older one cannot read.
        if (const int este = versionMayorPg(m_c); m_registro.servidor > este && este > 0)
            return cancela(QStringLiteral("El respaldo se hizo en un servidor de PostgreSQL de la versión %1 y este servidor es de la "
                                          "versión %2: un servidor sólo recupera respaldos de su versión o de una anterior. Recupérelo "
                                          "en un servidor de la versión %1 o más reciente.")
                               .arg(m_registro.servidor)
                               .arg(este));
        if (const QString no = esquemaAjeno(m_registro.esquema); !no.isEmpty()) return cancela(no);
    }
    const QString suya = enc.empresa().trimmed().toUpper(), nuestra = m_p.empresa.trimmed().toUpper();
    // The installation record and the users come from the backup: the user is told before.
    if (suya != nuestra
        && MsgBox(QStringLiteral("Se desea recuperar un respaldo de la empresa '%1' el cual es diferente a la empresa actualmente "
                                 "instalada %2.\n\nLa recuperación reemplaza toda la información de la empresa: tomará el nombre '%1' "
                                 "que tiene el respaldo, y sólo se podrá entrar con los usuarios y las claves del respaldo; los "
                                 "usuarios y las claves de %2 dejarán de servir.\n\n¿ESTÁ USTED SEGURO?")
                      .arg(enc.empresa().trimmed(), m_p.empresa.trimmed()),
                  vbOKCancel | vbQuestion | vbDefaultButton2, kTituloRecuperacion)
               != vbOK)
        return m_r;

    // The work starts here: the questions, this one and any later, are not its time.
    m_reloj.start();

    const QString trabajo = trabajoDeEmpresa(m_c, QStringLiteral("_KVTMP001.gz"));
    if (trabajo.isEmpty()) return cancela(QStringLiteral("No se pudo preparar la carpeta de trabajo del programa."));
    const QString unido = m_enCurso.trabajo(trabajo);
    agrega(QStringLiteral("Copiando..."));
    if (!paso(QStringLiteral("union"))) return cancela(m_error);
    EncabezadoRespaldo primero;
    QString motivo;
    if (!UneVolumenes(
            m_p.respaldo, unido, primero, m_c.provider(),
            [this](int pc) {
                if (m_p.valor) m_p.valor(QStringLiteral("%1%").arg(pc));
            },
            &motivo))
        return cancela(motivo);
    if (!(pg ? restauraPostgres(unido) : restauraSqlite(unido))) return cancela(m_error);
    // The restore is in place: its files go and then its mark, so that the update it may ask for
    // runs as an operation of its own and a sign-in finds nothing of it.
    m_enCurso.termina();

    // The time is the window's label alone: the log does not tell it a second time.
    m_r.transcurrido = m_reloj.elapsed();
    if (m_p.tiempo) m_p.tiempo(m_r.transcurrido);
    m_r.ok = true;
    MsgBox(QStringLiteral("Proceso concluido satisfactoriamente."), vbInformation, kTituloRecuperacion);
    tBitacora().Grabar(Usuario().USER_ID, 6, 0, 0, 0, 0, 0);
    if (std::abs(m_r.version - Insta::VersionPrograma) > 1e-9) {
        if (MsgBox(QStringLiteral("Se realizaron cambios importantes en la estructura de la base de datos. Para el correcto funcionamiento "
                                  "del sistema es necesario su actualización. Se procederá a actualizar la versión de la base de datos."),
                   vbOKCancel | vbInformation, kTituloRecuperacion)
                == vbOK
            && m_p.actualiza)
            m_p.actualiza();
        else
            MsgBox(QStringLiteral("No se olvide de actualizar lo más rápidamente posible en el menú de Utilerías-Reparar base de datos."),
                   vbExclamation, kTituloRecuperacion);
    }
    return m_r;
}
} // namespace

QStringList LeeEncabezado(const QString& ruta, EncabezadoRespaldo& e, bool& iniciar, QString& info)
{
    QStringList log;
    iniciar = false;
    info.clear();
    e = EncabezadoRespaldo();
    QFile f(ruta);
    if (!f.exists()) return {QStringLiteral("Respaldo NO existe verifique el nombre")};
    if (!f.open(QIODevice::ReadOnly)) return {};
    if (!leeEncabezado(f, e) || (e.etiqueta != "Paylorn" && e.etiqueta != "KRONVAL")) return {QStringLiteral("Respaldo desconocido.")};
    if (e.tipo == kTipoAnterior) {
        info = QStringLiteral("Este respaldo es de la versión 2003, sólo se aceptarán respaldos realizados con la versión 2004");
    } else {
        iniciar = true;
    }
    if (e.completo != 0) log << QStringLiteral("Respaldo completo de ") + e.baseDatos();
    else MsgBox(QStringLiteral("NO PARCIALES."), vbExclamation, kTituloRecuperacion);
    log << e.empresa();
    const QDateTime cuando = deFechaOle(e.fecha);
    log << QStringLiteral("Generado el día ") + RutinasAsistencia::Date2Str(cuando.date(), 13) + QStringLiteral("  ") + RutinasAsistencia::Date2Str(cuando.date(), 11)
               + QStringLiteral(" a las ") + cuando.time().toString(QStringLiteral("HH:mm")) + QStringLiteral(" horas");
    log << QStringLiteral("Tamaño total del respaldo:  ") + kbytesRecupera(e.tamDatos);
    return log;
}

ResultadoRecupera RealizaRecuperacion(nConnection& c, const PeticionRecupera& p)
{
    Recuperador r(c, p);
    return r.corre();
}

} // namespace kv::maintenance
