#include "attendance/correo/ProcesaCorreos.h"

#include "attendance/correo/RespuestasCorreo.h"
#include "attendance/correo/SolicitudCorreo.h"
#include "core/Correo.h"
#include "core/DataFolder.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/tCacheUsuarios.h"

#include "core/RutinasAsistencia.h"
#include "core/SqlEjecuta.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <exception>

namespace ProcesaCorreos {

using namespace SolicitudCorreo;
using namespace RespuestasCorreo;

namespace {

const QString kProcModulo = QStringLiteral("UT_IMPORTARTURNOS");
const QString kProcSangria = QStringLiteral("       ");

// A message that cannot be handled: the reason, for the reporter and the log.
struct ProcFallo {
    QString texto;
    QString rutina = QStringLiteral("ProcesarCorreos");
};

QDate procFecha(const QStringList& palabras, int i) {
    const QString t = palabras.value(i);
    const QDate f = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!f.isValid())
        throw ProcFallo{QStringLiteral("Fecha no válida en el asunto: '%1'").arg(t)};
    return f;
}

// A request whose rows are stored but whose answer is not yet sent, kept in [Registros MEMO] under
// the message's own fingerprint: the next run that reads the message sends the answer kept and
// imports nothing twice. Written in the import's own transaction, so rows and record go together.
class ProcPendiente {
public:
    explicit ProcPendiente(const QByteArray& crudo)
        : m_clave(QStringLiteral("RESPUESTA ") +
                  QString::fromLatin1(QCryptographicHash::hash(crudo, QCryptographicHash::Sha256).toHex().left(32))) {
        m_archivos = QJsonDocument::fromJson(RutinasAsistencia::RegisterGetMEMO(m_clave).toUtf8()).object();
    }
    bool tiene(const QString& archivo) const { return m_archivos.contains(archivo); }
    QJsonObject respuesta(const QString& archivo) const { return m_archivos.value(archivo).toObject(); }
    bool agregar(const QString& archivo, const Importacion& imp, const QStringList& problemas) {
        m_archivos.insert(archivo, QJsonObject{{QStringLiteral("libro"), imp.respuesta},
                                               {QStringLiteral("actualizados"), imp.actualizados},
                                               {QStringLiteral("observaciones"), imp.observaciones},
                                               {QStringLiteral("xls"), imp.desdeXls},
                                               {QStringLiteral("problemas"), QJsonArray::fromStringList(problemas)}});
        return RutinasAsistencia::RegisterPutMEMO(m_clave, QString::fromUtf8(QJsonDocument(m_archivos).toJson(QJsonDocument::Compact)));
    }
    // The file's answer went. The record stays until every file the message brought is answered:
    // a message left unread for a later file must not import this one again.
    bool respondido(const QString& archivo) const { return respuesta(archivo).value(QStringLiteral("enviada")).toBool(); }
    void enviado(const QString& archivo) {
        QJsonObject r = respuesta(archivo);
        r.insert(QStringLiteral("enviada"), true);
        m_archivos.insert(archivo, r);
        RutinasAsistencia::RegisterPutMEMO(m_clave, QString::fromUtf8(QJsonDocument(m_archivos).toJson(QJsonDocument::Compact)));
    }
    // Once the message has been gone through whole, with every answer sent, nothing is owed.
    void terminar() {
        if (m_archivos.isEmpty()) return;
        for (const QString& a : m_archivos.keys())
            if (!respondido(a)) return;
        kv::sql::ejecutar(QStringLiteral("DELETE FROM [Registros MEMO] WHERE CLAVE = ?"), {m_clave},
                          kv::sql::Donde(kProcModulo, QStringLiteral("ProcesarCorreos")));
    }

private:
    QString m_clave;
    QJsonObject m_archivos; // file name -> its answer
};

class ProcCorrida {
public:
    ProcCorrida(bool sinPantalla, Salida& salida) : m_sinPantalla(sinPantalla), m_salida(salida) {}
    ResumenCorreos correr();

private:
    void mensaje(int n, qint64 uid);
    void marcarNoLeido(qint64 uid);
    long remitenteAutorizado(const kv::correo::Mensaje& m);

    bool m_sinPantalla;
    Salida& m_salida;
    int m_sinRespuesta = 0; // messages left unread because their answer could not be sent
    std::unique_ptr<kv::correo::Imap> m_imap;
    ConfCorreo m_conf;
    QList<HorarioCorreo> m_horarios;
    QList<SupervisorCorreo> m_supervisores;
    tCacheUsuarios m_usuarios;
};

ResumenCorreos ProcCorrida::correr() {
    ResumenCorreos r;
    // 1. and 2.
    m_usuarios.Leer();
    m_salida.limpiar();
    DesglosaConfCorreo(m_conf);
    m_imap = std::make_unique<kv::correo::Imap>(
        kv::correo::Cuenta{m_conf.servidor.trimmed(), 0, m_conf.usaSsl == 1, m_conf.usuario.trimmed(), m_conf.contrasena});
    std::optional<QList<qint64>> uids;
    if (!m_imap->conectar() || !m_imap->seleccionar(QStringLiteral("Inbox")) || !(uids = m_imap->buscarNoLeidos())) {
        r.error = m_imap->ultimoError();
        return r;
    }
    r.conectado = true;
    r.mensajes = int(uids->size());
    m_horarios = cargarHorarios();
    m_supervisores = cargarSupervisores();
    // 3.
    QDir().mkpath(kv::dataFile(QStringLiteral("HorariosCambios")));
    // 4. A message that fails is left unread for the next run; the others go on.
    int n = 0;
    for (qint64 uid : *uids) {
        ++n;
        try {
            mensaje(n, uid);
        } catch (const ProcFallo& f) {
            ++r.fallidos;
            marcarNoLeido(uid);
            m_salida.log(QString::number(n) + QStringLiteral(".- Revisar --> ") + f.texto);
            Globales::raiseErr(Globales::ErrClass::Other, 0, f.texto, f.rutina);
            Globales::ManejaError(kProcModulo, f.rutina, QString(), !m_sinPantalla);
        } catch (const std::exception& e) {
            ++r.fallidos;
            marcarNoLeido(uid);
            const QString t = QString::fromLocal8Bit(e.what());
            m_salida.log(QString::number(n) + QStringLiteral(".- Revisar --> ") + t);
            Globales::raiseErr(Globales::ErrClass::Other, 0, t, QStringLiteral("ProcesarCorreos"));
            Globales::ManejaError(kProcModulo, QStringLiteral("ProcesarCorreos"), QString(), !m_sinPantalla);
        }
    }
    // 5.
    m_imap->desconectar();
    r.sinRespuesta = m_sinRespuesta;
    if (!m_sinPantalla) {
        QString texto = QStringLiteral("Proceso terminado");
        if (m_sinRespuesta > 0)
            texto += QStringLiteral("\r\n") +
                     (m_sinRespuesta == 1 ? QStringLiteral("1 correo no se pudo responder; queda sin leer para la siguiente corrida.")
                                          : QStringLiteral("%1 correos no se pudieron responder; quedan sin leer para la siguiente corrida.")
                                                .arg(m_sinRespuesta)) +
                     QStringLiteral(" Revise la bitácora.");
        kv::MsgBox(texto, kv::vbInformation);
    }
    return r;
}

void ProcCorrida::marcarNoLeido(qint64 uid) {
    if (m_imap->marcarLeido(uid, false))
        return;
    if (!m_sinPantalla)
        kv::MsgBox(m_imap->ultimoError(), kv::vbExclamation);
    else
        m_salida.log(kProcSangria + QStringLiteral("Revisar --> ") + m_imap->ultimoError());
}

// A request counts only from a listed supervisor who is a user of the system and whose domain
// the company's own receiving server vouched for: the From header alone is anyone's to write,
// and so is an Authentication-Results header the message brought with it.
long ProcCorrida::remitenteAutorizado(const kv::correo::Mensaje& m) {
    const long clave = buscarSupervisor(m_supervisores, m.direccion);
    if (clave <= 0 || !m_usuarios.Buscar(clave))
        return 0;
    if (!kv::correo::remitenteAutenticado(m.autenticaciones, m_conf.autenticador, m.direccion))
        return 0;
    return clave;
}

void ProcCorrida::mensaje(int n, qint64 uid) {
    const QString num = QString::number(n);
    // a.
    const QString carpeta = nuevaCarpetaTrabajo();
    const std::optional<QByteArray> crudo = m_imap->traer(uid);
    if (!crudo)
        throw ProcFallo{QStringLiteral("No se pudo leer el mensaje: ") + m_imap->ultimoError()};
    const std::optional<kv::correo::Mensaje> leido = kv::correo::analizar(*crudo);
    if (!leido)
        throw ProcFallo{QStringLiteral("El mensaje no tiene un formato válido")};
    const kv::correo::Mensaje& m = *leido;
    kv::correo::guardarAdjuntos(m, carpeta);
    const QStringList archivos = QDir(carpeta).entryList(QDir::Files, QDir::Name);
    const QString archivo = archivos.value(0);
    const QString de = m.remitente;

    // A request counts as answered only once its answer is sent: one that could not be sent is
    // left unread, and the next run answers it. The failure is the log's, not a box in mid-run.
    bool pendiente = false;
    auto enviado = [&](const QString& err) {
        if (err.isEmpty())
            return true;
        if (!pendiente) {
            pendiente = true;
            ++m_sinRespuesta;
            marcarNoLeido(uid);
        }
        return false;
    };

    // b. and c.
    const long clave = remitenteAutorizado(m);
    if (clave == 0) {
        if (!archivo.isEmpty())
            marcarNoLeido(uid);
        m_salida.log(num + QStringLiteral(".- '") + archivo + QStringLiteral("' enviado por ") + de);
        m_salida.log(kProcSangria + QStringLiteral("Revisar --> El usuario ") + m.direccion +
                     QStringLiteral(" no esta dentro de la lista de supervisores autorizados"));
        const QString err = enviarCorreo(m.direccion, cuerpoRechazo(m.direccion, m_conf.copias, archivo),
                                         archivo.isEmpty() ? QString() : carpeta + archivo, QString(), true);
        if (!enviado(err))
            m_salida.log(kProcSangria + QStringLiteral("Revisar --> No se envió la respuesta: ") + err);
        return;
    }

    // d.
    const QString asunto = m.asunto.trimmed().toUpper() + QLatin1Char(' ');
    const QStringList palabras = asunto.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString porRemitente = num + QStringLiteral(".- Correo enviado por ") + de;
    auto informa = [&](const QString& que, const QString& hecho, const QString& err) {
        if (enviado(err))
            m_salida.log(porRemitente + QStringLiteral(", se envió ") + hecho);
        else
            m_salida.log(porRemitente + QStringLiteral(", no se envió ") + que + QStringLiteral(": ") + err);
    };
    if (archivo.isEmpty()) {
        if (asunto.contains(QStringLiteral("LISTA COMPLETA ")) || asunto.right(6).contains(QStringLiteral("LISTA "))) {
            const QString err = enviarListado(clave, m.direccion, asunto.contains(QStringLiteral("LISTA COMPLETA")), true);
            informa(QStringLiteral("el listado solicitado"), QStringLiteral("listado solicitado."), err);
            return;
        }
        if (asunto.contains(QStringLiteral("ASISTENCIA"))) {
            const QDate desde = procFecha(palabras, 1), hasta = procFecha(palabras, 2);
            QString pdf, error;
            if (!enviarAsistencia(clave, desde, hasta, pdf, error)) {
                m_salida.log(porRemitente + QStringLiteral(", no se generó el listado de ASISTENCIA: ") + error);
                return;
            }
            const QString err = enviarCorreo(m.direccion, cuerpoListado(Listado::Asistencia), pdf, QString(), true);
            informa(QStringLiteral("el listado de ASISTENCIA"), QStringLiteral("listado de ASISTENCIA solicitado."), err);
            return;
        }
        if (asunto.contains(QStringLiteral("TIEMPO EXTRA"))) {
            marcarNoLeido(uid);
            const QDate desde = procFecha(palabras, 2), hasta = procFecha(palabras, 3);
            QString pdf, excel, error;
            if (!enviarTiempoExtra(clave, desde, hasta, pdf, excel, error)) {
                m_salida.log(porRemitente + QStringLiteral(", no se generó el listado de TIEMPO EXTRA: ") + error);
                return;
            }
            const QString err = enviarCorreo(m.direccion, cuerpoListado(Listado::TiempoExtra), pdf, excel, true);
            informa(QStringLiteral("el listado de TIEMPO EXTRA"), QStringLiteral("listado de TIEMPO EXTRA solicitado."), err);
            return;
        }
        if (asunto.contains(QStringLiteral("PRENOMINA"))) {
            marcarNoLeido(uid);
            const QDate desde = procFecha(palabras, 1), hasta = procFecha(palabras, 2);
            QString pdf, error;
            if (!enviarPrenomina(clave, desde, hasta, pdf, error)) {
                m_salida.log(porRemitente + QStringLiteral(", no se generó el listado de PRENOMINA: ") + error);
                return;
            }
            const QString err = enviarCorreo(m.direccion, cuerpoListado(Listado::Prenomina), pdf, QString(), true);
            informa(QStringLiteral("el listado de PRENOMINA"), QStringLiteral("listado de PRENO solicitado."), err);
            return;
        }
        m_salida.log(porRemitente);
        m_salida.log(kProcSangria + QStringLiteral("Revisar --> El correo no tiene archivos para procesar"));
        return;
    }

    const QString nombre = m_usuarios.Buscar(clave) ? m_usuarios.Nombre : QString();
    ProcPendiente deAntes(*crudo);
    for (const QString& f : archivos) {
        m_salida.log(num + QStringLiteral(".- '") + f + QStringLiteral("' enviado por ") + de);
        QJsonObject resp;
        QStringList problemas;
        if (deAntes.respondido(f)) {
            m_salida.log(kProcSangria + QStringLiteral("Ya importado y respondido en una corrida anterior."));
            continue;
        }
        if (deAntes.tiene(f)) {
            // Imported by an earlier run whose answer did not go: only the answer is owed.
            resp = deAntes.respuesta(f);
            problemas = resp.value(QStringLiteral("problemas")).toVariant().toStringList();
            m_salida.log(kProcSangria + QStringLiteral("Ya importado en una corrida anterior; se envía la respuesta pendiente."));
        } else {
            Validacion v;
            const bool valido = Validar(carpeta + f, false, m_horarios, v);
            problemas = v.problemas;
            if (valido) {
                const Importacion imp =
                    importarSolicitud(carpeta + f, v, m_horarios, m_supervisores, clave, nombre, m_salida, m_sinPantalla,
                                      [&](const Importacion& i) { return deAntes.agregar(f, i, v.problemas); });
                if (!imp.ok)
                    throw ProcFallo{imp.error.isEmpty() ? QStringLiteral("No se importó el archivo ") + f : imp.error,
                                    QStringLiteral("importarSolicitud")};
                resp = deAntes.respuesta(f);
            }
        }
        if (!resp.isEmpty()) {
            const QString err = EnviarRespuesta(resp.value(QStringLiteral("libro")).toString(), m.direccion, problemas,
                                                resp.value(QStringLiteral("actualizados")).toInt(),
                                                resp.value(QStringLiteral("observaciones")).toInt(), true,
                                                resp.value(QStringLiteral("xls")).toBool());
            if (enviado(err))
                deAntes.enviado(f);
            else
                m_salida.log(kProcSangria + QStringLiteral("Revisar --> No se envió la respuesta: ") + err);
        }
        for (const QString& p : problemas)
            if (!p.isEmpty())
                m_salida.log(kProcSangria + QStringLiteral("Revisar--> ") + p);
    }
    deAntes.terminar();
}

} // namespace

ResumenCorreos ProcesarCorreos(bool sinPantalla, Salida& salida) {
    ProcCorrida c(sinPantalla, salida);
    return c.correr();
}

} // namespace ProcesaCorreos
