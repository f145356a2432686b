#include "attendance/correo/ProcesaCorreos.h"

#include "attendance/correo/RespuestasCorreo.h"
#include "attendance/correo/SolicitudCorreo.h"
#include "core/Correo.h"
#include "core/DataFolder.h"
#include "core/Globales.h"
#include "core/MsgBox.h"
#include "core/tCacheUsuarios.h"

#include <QDir>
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
    if (!m_sinPantalla)
        kv::MsgBox(QStringLiteral("Proceso terminado"), kv::vbInformation);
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

    // b. and c.
    const long clave = remitenteAutorizado(m);
    if (clave == 0) {
        if (!archivo.isEmpty())
            marcarNoLeido(uid);
        m_salida.log(num + QStringLiteral(".- '") + archivo + QStringLiteral("' enviado por ") + de);
        m_salida.log(kProcSangria + QStringLiteral("Revisar --> El usuario ") + m.direccion +
                     QStringLiteral(" no esta dentro de la lista de supervisores autorizados"));
        const QString err = enviarCorreo(m.direccion, cuerpoRechazo(m.direccion, m_conf.copias, archivo),
                                         archivo.isEmpty() ? QString() : carpeta + archivo, QString(), m_sinPantalla);
        if (!err.isEmpty())
            m_salida.log(kProcSangria + QStringLiteral("Revisar --> No se envió la respuesta: ") + err);
        return;
    }

    // d.
    const QString asunto = m.asunto.trimmed().toUpper() + QLatin1Char(' ');
    const QStringList palabras = asunto.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString enviado = num + QStringLiteral(".- Correo enviado por ") + de;
    auto noEnviado = [&](const QString& que, const QString& err) {
        m_salida.log(enviado + QStringLiteral(", no se envió ") + que + QStringLiteral(": ") + err);
    };
    if (archivo.isEmpty()) {
        if (asunto.contains(QStringLiteral("LISTA COMPLETA ")) || asunto.right(6).contains(QStringLiteral("LISTA "))) {
            const QString err = enviarListado(clave, m.direccion, asunto.contains(QStringLiteral("LISTA COMPLETA")), m_sinPantalla);
            if (err.isEmpty())
                m_salida.log(enviado + QStringLiteral(", se envió listado solicitado."));
            else
                noEnviado(QStringLiteral("el listado solicitado"), err);
            return;
        }
        if (asunto.contains(QStringLiteral("ASISTENCIA"))) {
            const QDate desde = procFecha(palabras, 1), hasta = procFecha(palabras, 2);
            QString pdf, error;
            if (!enviarAsistencia(clave, desde, hasta, pdf, error)) {
                m_salida.log(enviado + QStringLiteral(", no se generó el listado de ASISTENCIA: ") + error);
                return;
            }
            const QString err = enviarCorreo(m.direccion, cuerpoListado(Listado::Asistencia), pdf, QString(), m_sinPantalla);
            if (err.isEmpty())
                m_salida.log(enviado + QStringLiteral(", se envió listado de ASISTENCIA solicitado."));
            else
                noEnviado(QStringLiteral("el listado de ASISTENCIA"), err);
            return;
        }
        if (asunto.contains(QStringLiteral("TIEMPO EXTRA"))) {
            marcarNoLeido(uid);
            const QDate desde = procFecha(palabras, 2), hasta = procFecha(palabras, 3);
            QString pdf, excel, error;
            if (!enviarTiempoExtra(clave, desde, hasta, pdf, excel, error)) {
                m_salida.log(enviado + QStringLiteral(", no se generó el listado de TIEMPO EXTRA: ") + error);
                return;
            }
            const QString err = enviarCorreo(m.direccion, cuerpoListado(Listado::TiempoExtra), pdf, excel, m_sinPantalla);
            if (err.isEmpty())
                m_salida.log(enviado + QStringLiteral(", se envió listado de TIEMPO EXTRA solicitado."));
            else
                noEnviado(QStringLiteral("el listado de TIEMPO EXTRA"), err);
            return;
        }
        if (asunto.contains(QStringLiteral("PRENOMINA"))) {
            marcarNoLeido(uid);
            const QDate desde = procFecha(palabras, 1), hasta = procFecha(palabras, 2);
            QString pdf, error;
            if (!enviarPrenomina(clave, desde, hasta, pdf, error)) {
                m_salida.log(enviado + QStringLiteral(", no se generó el listado de PRENOMINA: ") + error);
                return;
            }
            const QString err = enviarCorreo(m.direccion, cuerpoListado(Listado::Prenomina), pdf, QString(), m_sinPantalla);
            if (err.isEmpty())
                m_salida.log(enviado + QStringLiteral(", se envió listado de PRENO solicitado."));
            else
                noEnviado(QStringLiteral("el listado de PRENOMINA"), err);
            return;
        }
        m_salida.log(enviado);
        m_salida.log(kProcSangria + QStringLiteral("Revisar --> El correo no tiene archivos para procesar"));
        return;
    }

    const QString nombre = m_usuarios.Buscar(clave) ? m_usuarios.Nombre : QString();
    for (const QString& f : archivos) {
        m_salida.log(num + QStringLiteral(".- '") + f + QStringLiteral("' enviado por ") + de);
        Validacion v;
        if (Validar(carpeta + f, false, m_horarios, v)) {
            const Importacion imp = importarSolicitud(carpeta + f, v, m_horarios, m_supervisores, clave, nombre, m_salida, m_sinPantalla);
            if (!imp.ok)
                throw ProcFallo{imp.error.isEmpty() ? QStringLiteral("No se importó el archivo ") + f : imp.error,
                                QStringLiteral("importarSolicitud")};
            const QString err = EnviarRespuesta(imp.respuesta, m.direccion, v.problemas, imp.actualizados, imp.observaciones,
                                                m_sinPantalla, imp.desdeXls);
            if (!err.isEmpty())
                m_salida.log(kProcSangria + QStringLiteral("Revisar --> No se envió la respuesta: ") + err);
        }
        for (const QString& p : v.problemas)
            if (!p.isEmpty())
                m_salida.log(kProcSangria + QStringLiteral("Revisar--> ") + p);
    }
}

} // namespace

ResumenCorreos ProcesarCorreos(bool sinPantalla, Salida& salida) {
    ProcCorrida c(sinPantalla, salida);
    return c.correr();
}

} // namespace ProcesaCorreos
