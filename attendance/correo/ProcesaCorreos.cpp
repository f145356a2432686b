#include "attendance/correo/ProcesaCorreos.h"

#include "attendance/correo/RespuestasCorreo.h"
#include "attendance/correo/SolicitudCorreo.h"
#include "core/Correo.h"
#include "core/DataFolder.h"
#include "core/Db.h"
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
#include <QHash>
#include <QSet>
#include <functional>
#include <optional>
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

const QString kProcPrefijo = QStringLiteral("RESPUESTA ");

// A request whose rows are stored but whose answer is not yet sent, kept in [Registros MEMO] under
// the message's own fingerprint, with whom it goes to: the next run sends the answer kept, whether
// the message is still unread or not, and imports nothing twice. Written in the import's own
// transaction, so rows and record go together.
class ProcPendiente {
public:
    ProcPendiente(const QString& clave, const QJsonObject& archivos, bool mostrar)
        : m_clave(clave), m_archivos(archivos), m_mostrar(mostrar) {}
    ProcPendiente(const QByteArray& crudo, bool mostrar) : m_clave(claveDe(crudo)), m_mostrar(mostrar) {
        nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT VALOR FROM [Registros MEMO] WHERE CLAVE = ?"), {m_clave}, donde());
        if (!rs.ok())
            throw ProcFallo{QStringLiteral("No se pudo leer si el mensaje ya se importó.")};
        if (!rs.eof())
            m_archivos = QJsonDocument::fromJson(rs.text(QStringLiteral("VALOR")).toUtf8()).object();
    }
    // The record of a message: its fingerprint, as every version has kept it.
    static QString claveDe(const QByteArray& crudo) {
        return kProcPrefijo + QString::fromLatin1(QCryptographicHash::hash(crudo, QCryptographicHash::Sha256).toHex().left(32));
    }
    const QString& clave() const { return m_clave; }
    QStringList archivos() const { return m_archivos.keys(); }
    bool tiene(const QString& archivo) const { return m_archivos.contains(archivo); }
    QJsonObject respuesta(const QString& archivo) const { return m_archivos.value(archivo).toObject(); }
    // Inside the import's transaction: a failure is kept for the caller to tell once the company
    // is free again, never a box while the transaction holds it.
    bool agregar(const QString& archivo, const Importacion& imp, const QStringList& problemas, const QString& para) {
        m_archivos.insert(archivo, QJsonObject{{QStringLiteral("libro"), imp.respuesta},
                                               {QStringLiteral("actualizados"), imp.actualizados},
                                               {QStringLiteral("observaciones"), imp.observaciones},
                                               {QStringLiteral("xls"), imp.desdeXls},
                                               {QStringLiteral("para"), para},
                                               {QStringLiteral("problemas"), QJsonArray::fromStringList(problemas)}});
        m_error.clear();
        if (guardar(false))
            return true;
        m_error = kv::cnn().lastError().description.trimmed();
        return false;
    }
    // Why agregar failed.
    const QString& error() const { return m_error; }
    // Whom the file's answer goes to, found after the fact for a record an earlier version kept
    // without it; "" when its message is no longer in the mailbox, so the next run does not
    // look again.
    QString para(const QString& archivo) const { return respuesta(archivo).value(QStringLiteral("para")).toString(); }
    bool buscado(const QString& archivo) const { return respuesta(archivo).contains(QStringLiteral("para")); }
    bool ponPara(const QString& archivo, const QString& para) {
        QJsonObject r = respuesta(archivo);
        r.insert(QStringLiteral("para"), para);
        m_archivos.insert(archivo, r);
        return guardar(m_mostrar);
    }
    // The file's answer went. The record stays until every file the message brought is answered:
    // a message left unread for a later file must not import this one again.
    bool respondido(const QString& archivo) const { return respuesta(archivo).value(QStringLiteral("enviada")).toBool(); }
    bool enviado(const QString& archivo) {
        QJsonObject r = respuesta(archivo);
        r.insert(QStringLiteral("enviada"), true);
        m_archivos.insert(archivo, r);
        return guardar(m_mostrar);
    }
    // Once the message has been gone through whole, with every answer sent and the message marked
    // read, nothing is owed.
    void terminar() {
        if (m_archivos.isEmpty()) return;
        for (const QString& a : m_archivos.keys())
            if (!respondido(a)) return;
        kv::sql::ejecutar(QStringLiteral("DELETE FROM [Registros MEMO] WHERE CLAVE = ?"), {m_clave}, donde());
    }

private:
    kv::sql::Donde donde(bool mostrar) const { return kv::sql::Donde(kProcModulo, QStringLiteral("ProcesarCorreos"), QString(), mostrar); }
    kv::sql::Donde donde() const { return donde(m_mostrar); }
    bool guardar(bool mostrar) {
        const QString valor = QString::fromUtf8(QJsonDocument(m_archivos).toJson(QJsonDocument::Compact));
        const long n = kv::sql::ejecutar(QStringLiteral("UPDATE [Registros MEMO] SET VALOR = ? WHERE CLAVE = ?"), {valor, m_clave},
                                         donde(mostrar));
        if (n != 0)
            return n > 0;
        return kv::sql::ejecutar(QStringLiteral("INSERT INTO [Registros MEMO] (CLAVE, VALOR) VALUES (?, ?)"), {m_clave, valor},
                                 donde(mostrar)) >= 0;
    }

    QString m_clave;
    QJsonObject m_archivos; // file name -> its answer
    bool m_mostrar;
    QString m_error;
};

class ProcCorrida {
public:
    ProcCorrida(bool sinPantalla, Salida& salida, const std::function<void(const QString&)>& antesDe)
        : m_sinPantalla(sinPantalla), m_salida(salida), m_antesDe(antesDe) {}
    ResumenCorreos correr();

private:
    void mensaje(int n, qint64 uid);
    void pendientes();
    QHash<QString, QString> remitentes(const QSet<QString>& claves, bool& completo);
    bool enviarRespuesta(ProcPendiente& p, const QString& archivo, const QString& para);
    void revisar(const QString& texto);
    void paso(const QString& nombre) {
        if (m_antesDe) m_antesDe(nombre);
    }
    long remitenteAutorizado(const kv::correo::Mensaje& m);

    bool m_sinPantalla;
    Salida& m_salida;
    std::function<void(const QString&)> m_antesDe;
    int m_sinRespuesta = 0; // messages left unread because their answer could not be sent
    int m_sinDestinatario = 0; // owed answers nobody can tell whom to send to
    // The message in hand: left unread for the next run, and its kept record once it is done.
    bool m_sinLeer = false;
    std::optional<ProcPendiente> m_registro;
    QSet<QString> m_vistos; // records of the messages this run went through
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
    // 4. A message is marked read only once it is done with: its rows stored and its answer sent.
    // One that fails, or a run that dies, leaves it unread for the next run; the others go on.
    int n = 0;
    for (qint64 uid : *uids) {
        ++n;
        m_sinLeer = false;
        m_registro.reset();
        try {
            paso(QStringLiteral("mensaje"));
            mensaje(n, uid);
            if (!m_sinLeer) {
                paso(QStringLiteral("leido"));
                if (!m_imap->marcarLeido(uid, true)) {
                    revisar(m_imap->ultimoError());
                    continue; // still unread: its record keeps it from being imported again
                }
            }
            if (m_registro) {
                paso(QStringLiteral("terminar"));
                m_registro->terminar();
            }
        } catch (const ProcFallo& f) {
            ++r.fallidos;
            m_salida.log(QString::number(n) + QStringLiteral(".- Revisar --> ") + f.texto);
            Globales::raiseErr(Globales::ErrClass::Other, 0, f.texto, f.rutina);
            Globales::ManejaError(kProcModulo, f.rutina, QString(), !m_sinPantalla);
        } catch (const std::exception& e) {
            ++r.fallidos;
            const QString t = QString::fromLocal8Bit(e.what());
            m_salida.log(QString::number(n) + QStringLiteral(".- Revisar --> ") + t);
            Globales::raiseErr(Globales::ErrClass::Other, 0, t, QStringLiteral("ProcesarCorreos"));
            Globales::ManejaError(kProcModulo, QStringLiteral("ProcesarCorreos"), QString(), !m_sinPantalla);
        }
    }
    paso(QStringLiteral("pendientes"));
    pendientes();
    // 5.
    m_imap->desconectar();
    r.sinRespuesta = m_sinRespuesta;
    r.sinDestinatario = m_sinDestinatario;
    if (!m_sinPantalla) {
        QString texto = QStringLiteral("Proceso terminado");
        if (m_sinRespuesta > 0)
            texto += QStringLiteral("\r\n") +
                     (m_sinRespuesta == 1 ? QStringLiteral("1 correo no se pudo responder; queda sin leer para la siguiente corrida.")
                                          : QStringLiteral("%1 correos no se pudieron responder; quedan sin leer para la siguiente corrida.")
                                                .arg(m_sinRespuesta)) +
                     QStringLiteral(" Revise la bitácora.");
        if (m_sinDestinatario > 0)
            texto += QStringLiteral("\r\n") +
                     (m_sinDestinatario == 1
                          ? QStringLiteral("1 respuesta pendiente de una versión anterior no se envió: no se sabe a quién va.")
                          : QStringLiteral("%1 respuestas pendientes de una versión anterior no se enviaron: no se sabe a quién van.")
                                .arg(m_sinDestinatario)) +
                     QStringLiteral(" Revise la bitácora.");
        kv::MsgBox(texto, kv::vbInformation);
    }
    return r;
}

void ProcCorrida::revisar(const QString& texto) {
    if (!m_sinPantalla)
        kv::MsgBox(texto, kv::vbExclamation);
    else
        m_salida.log(kProcSangria + QStringLiteral("Revisar --> ") + texto);
}

// Sends a kept answer and records that it went; false (and logged) when it did not go.
bool ProcCorrida::enviarRespuesta(ProcPendiente& p, const QString& archivo, const QString& para) {
    const QJsonObject resp = p.respuesta(archivo);
    paso(QStringLiteral("respuesta"));
    const QString err = EnviarRespuesta(resp.value(QStringLiteral("libro")).toString(), para,
                                        resp.value(QStringLiteral("problemas")).toVariant().toStringList(),
                                        resp.value(QStringLiteral("actualizados")).toInt(),
                                        resp.value(QStringLiteral("observaciones")).toInt(), true,
                                        resp.value(QStringLiteral("xls")).toBool());
    if (!err.isEmpty()) {
        m_salida.log(kProcSangria + QStringLiteral("Revisar --> No se envió la respuesta: ") + err);
        return false;
    }
    paso(QStringLiteral("enviada"));
    p.enviado(archivo);
    return true;
}

// Answers kept by an earlier run whose message this run did not go through (read meanwhile, or
// read by an earlier version): they are owed all the same.
void ProcCorrida::pendientes() {
    std::vector<ProcPendiente> debidas;
    {
        nRecordset rs = kv::sql::abrir(QStringLiteral("SELECT CLAVE, VALOR FROM [Registros MEMO] WHERE CLAVE LIKE ? ORDER BY CLAVE"),
                                       {kProcPrefijo + QLatin1Char('%')},
                                       kv::sql::Donde(kProcModulo, QStringLiteral("ProcesarCorreos"), QString(), !m_sinPantalla));
        for (; rs.ok() && !rs.eof(); rs.moveNext()) {
            const QString clave = rs.text(QStringLiteral("CLAVE"));
            if (!m_vistos.contains(clave))
                debidas.push_back(ProcPendiente(clave, QJsonDocument::fromJson(rs.text(QStringLiteral("VALOR")).toUtf8()).object(),
                                             !m_sinPantalla));
        }
    }
    // An earlier version kept its records without whom the answer goes to: the message the
    // request came in, read or not, still says who sent it.
    QSet<QString> sinPara;
    for (const ProcPendiente& p : debidas)
        for (const QString& f : p.archivos())
            if (!p.respondido(f) && !p.buscado(f))
                sinPara.insert(p.clave());
    bool completo = false;
    const QHash<QString, QString> de = remitentes(sinPara, completo);
    for (ProcPendiente& p : debidas)
        for (const QString& f : p.archivos()) {
            if (p.respondido(f))
                continue;
            // Looked for once: a message no longer in the mailbox is not looked for again.
            if (!p.buscado(f) && (de.contains(p.clave()) || completo))
                p.ponPara(f, de.value(p.clave()));
            const QString para = p.para(f);
            if (para.isEmpty()) {
                ++m_sinDestinatario;
                m_salida.log(QStringLiteral("Respuesta pendiente de '") + f + QStringLiteral("'"));
                m_salida.log(kProcSangria + QStringLiteral("Revisar --> No se envió: una versión anterior la guardó sin su destinatario y ") +
                             (p.buscado(f) ? QStringLiteral("su mensaje ya no está en el buzón.")
                                           : QStringLiteral("no se pudo buscar su mensaje en el buzón.")));
                continue;
            }
            m_salida.log(QStringLiteral("Respuesta pendiente de '") + f + QStringLiteral("' para ") + para);
            if (enviarRespuesta(p, f, para))
                m_salida.log(kProcSangria + QStringLiteral("Se envió la respuesta pendiente."));
            else
                ++m_sinRespuesta;
        }
}

// The sender of each message of the mailbox whose record is among claves. completo: every message
// was read, so a record not found has no message left.
QHash<QString, QString> ProcCorrida::remitentes(const QSet<QString>& claves, bool& completo) {
    QHash<QString, QString> out;
    completo = false;
    if (claves.isEmpty())
        return out;
    const std::optional<QList<qint64>> uids = m_imap->buscarTodos();
    if (!uids) {
        m_salida.log(kProcSangria + QStringLiteral("Revisar --> No se pudo buscar en el buzón a quién van las respuestas pendientes: ") +
                     m_imap->ultimoError());
        return out;
    }
    bool fallo = false;
    for (qint64 uid : *uids) {
        if (out.size() == claves.size())
            break;
        const std::optional<QByteArray> crudo = m_imap->traer(uid);
        if (!crudo) {
            fallo = true;
            continue;
        }
        const QString clave = ProcPendiente::claveDe(*crudo);
        if (!claves.contains(clave))
            continue;
        if (const std::optional<kv::correo::Mensaje> m = kv::correo::analizar(*crudo))
            out.insert(clave, m->direccion);
    }
    completo = !fallo;
    return out;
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
    bool sinRespuesta = false;
    auto noSeEnvio = [&] {
        if (!sinRespuesta) {
            sinRespuesta = true;
            ++m_sinRespuesta;
        }
        m_sinLeer = true;
    };
    auto enviado = [&](const QString& err) {
        if (err.isEmpty())
            return true;
        noSeEnvio();
        return false;
    };

    // b. and c.
    const long clave = remitenteAutorizado(m);
    if (clave == 0) {
        if (!archivo.isEmpty())
            m_sinLeer = true;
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
            m_sinLeer = true;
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
            m_sinLeer = true;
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
    m_registro.emplace(*crudo, !m_sinPantalla);
    ProcPendiente& deAntes = *m_registro;
    m_vistos.insert(deAntes.clave());
    for (const QString& f : archivos) {
        m_salida.log(num + QStringLiteral(".- '") + f + QStringLiteral("' enviado por ") + de);
        QStringList problemas;
        bool responder = false;
        if (deAntes.respondido(f)) {
            m_salida.log(kProcSangria + QStringLiteral("Ya importado y respondido en una corrida anterior."));
            continue;
        }
        if (deAntes.tiene(f)) {
            // Imported by an earlier run whose answer did not go: only the answer is owed.
            problemas = deAntes.respuesta(f).value(QStringLiteral("problemas")).toVariant().toStringList();
            responder = true;
            m_salida.log(kProcSangria + QStringLiteral("Ya importado en una corrida anterior; se envía la respuesta pendiente."));
        } else {
            Validacion v;
            const bool valido = Validar(carpeta + f, false, m_horarios, v);
            problemas = v.problemas;
            if (valido) {
                paso(QStringLiteral("importacion"));
                const Importacion imp =
                    importarSolicitud(carpeta + f, v, m_horarios, m_supervisores, clave, nombre, m_salida, m_sinPantalla,
                                      [&](const Importacion& i) {
                                          if (!deAntes.agregar(f, i, v.problemas, m.direccion)) return false;
                                          paso(QStringLiteral("pendiente"));
                                          return true;
                                      });
                if (!imp.ok) {
                    QString texto = imp.error.isEmpty() ? QStringLiteral("No se importó el archivo ") + f : imp.error;
                    if (!deAntes.error().isEmpty())
                        texto += QStringLiteral(" No se pudo guardar la respuesta pendiente: ") + deAntes.error();
                    throw ProcFallo{texto, QStringLiteral("importarSolicitud")};
                }
                responder = true;
            }
        }
        if (responder && !enviarRespuesta(deAntes, f, m.direccion))
            noSeEnvio();
        for (const QString& p : problemas)
            if (!p.isEmpty())
                m_salida.log(kProcSangria + QStringLiteral("Revisar--> ") + p);
    }
}

} // namespace

ResumenCorreos ProcesarCorreos(bool sinPantalla, Salida& salida, const std::function<void(const QString&)>& antesDe) {
    ProcCorrida c(sinPantalla, salida, antesDe);
    return c.correr();
}

} // namespace ProcesaCorreos
