// The camera window's source on the workstation's camera, through Qt Multimedia.
#include "personnel/FuenteCuadros.h"

#include <QCamera>
#include <QCameraDevice>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace kv::personnel {

namespace {

QString textoFormato(const QCameraFormat& f)
{
    return QStringLiteral("%1 x %2, %3 cps").arg(f.resolution().width()).arg(f.resolution().height()).arg(f.maxFrameRate());
}

// Frames travel from the camera through the capture session into the sink, whose signal calls
// recibir, and only from there to the window. Every camera is started in usar and stopped in
// desconectar, so these two keep the session and the camera in step.
class FuenteCamaraQt : public FuenteCuadros {
public:
    FuenteCamaraQt()
    {
        m_sesion.setVideoSink(&m_sumidero);
        connect(&m_sumidero, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& f) { recibir(f); });
    }
    // Detaches the camera while the session still exists, before the members are destroyed.
    ~FuenteCamaraQt() override { desconectar(); }

    QString nombre() const override { return m_dispositivo.description(); }

    bool conectar() override
    {
        const QList<QCameraDevice> camaras = QMediaDevices::videoInputs();
        if (camaras.isEmpty()) return false;
        usar(camaras.first());
        // usar has already asked the camera to start, so an error it reports at once makes the
        // connection fail.
        return m_camara && m_camara->error() == QCamera::NoError;
    }

    void desconectar() override
    {
        // The session keeps a plain pointer to the camera, so it must let go before the camera is
        // destroyed. With no camera the call does nothing harmful, and m_dispositivo and the last
        // frame stay readable afterwards.
        if (m_camara) m_camara->stop();
        m_sesion.setCamera(nullptr);
        m_camara.reset();
    }

    // A choice is offered from two cameras on; with one there is nothing to choose.
    bool tieneFuente() const override { return QMediaDevices::videoInputs().size() > 1; }
    bool tieneFormato() const override { return m_dispositivo.videoFormats().size() > 1; }
    // Qt offers no display settings of its own.
    bool tieneDisplay() const override { return false; }

    void dialogoFuente(QWidget* padre) override
    {
        const QList<QCameraDevice> camaras = QMediaDevices::videoInputs();
        QStringList nombres;
        int actual = 0;
        for (const QCameraDevice& c : camaras) {
            // The list's size before the append is this camera's position: the third one finds two
            // names and gets 2.
            if (c == m_dispositivo) actual = int(nombres.size());
            nombres << c.description();
        }
        bool ok = false;
        const QString elegido = QInputDialog::getItem(padre, QStringLiteral("Fuente"), QString(), nombres, actual, false, &ok);
        const qsizetype i = nombres.indexOf(elegido);
        // Choosing the camera already in use does not restart it.
        if (ok && i >= 0 && !(camaras.at(i) == m_dispositivo)) usar(camaras.at(i));
    }

    void dialogoFormato(QWidget* padre) override
    {
        const QList<QCameraFormat> formatos = m_dispositivo.videoFormats();
        QStringList textos;
        int actual = 0;
        for (const QCameraFormat& f : formatos) {
            if (m_camara && f == m_camara->cameraFormat()) actual = int(textos.size());
            textos << textoFormato(f);
        }
        bool ok = false;
        const QString elegido = QInputDialog::getItem(padre, QStringLiteral("Formato"), QString(), textos, actual, false, &ok);
        const qsizetype i = textos.indexOf(elegido);
        if (!ok || i < 0 || !m_camara) return;
        m_camara->setCameraFormat(formatos.at(i));
        // The size is stored here at once, so a frame arriving in it makes recibir announce
        // nothing more.
        m_tamano = formatos.at(i).resolution();
        emit tamanoCambiado(m_tamano);
    }

    void dialogoDisplay(QWidget*) override {}

    void setIntervalo(int ms) override { m_intervalo = ms; }
    QSize tamano() const override { return m_tamano; }
    QImage cuadroActual() const override { return m_ultimo; }

private:
    void usar(const QCameraDevice& d)
    {
        // The old camera is released before the new one is created, so two never run together.
        desconectar();
        m_dispositivo = d;
        m_camara = std::make_unique<QCamera>(d);
        m_sesion.setCamera(m_camara.get());
        m_tamano = m_camara->cameraFormat().resolution();
        m_camara->start();
    }

    void recibir(const QVideoFrame& f)
    {
        // The clock is invalid until the first frame, which therefore passes. With 66 ms, a frame
        // 33 ms after the last one shown is dropped and one at 66 ms passes. The test comes before
        // toImage, so dropped frames cost no conversion.
        if (!f.isValid() || (m_reloj.isValid() && m_reloj.elapsed() < m_intervalo)) return;
        m_reloj.start();
        m_ultimo = f.toImage();
        // The new size is announced before the frame that has it, so a listener can adapt first.
        if (m_ultimo.size() != m_tamano) {
            m_tamano = m_ultimo.size();
            emit tamanoCambiado(m_tamano);
        }
        emit cuadro(m_ultimo);
    }

    QCameraDevice m_dispositivo;
    std::unique_ptr<QCamera> m_camara;
    QMediaCaptureSession m_sesion;
    QVideoSink m_sumidero;
    QSize m_tamano;
    QImage m_ultimo;
    QElapsedTimer m_reloj;
    int m_intervalo = 66;
};

} // namespace

std::unique_ptr<FuenteCuadros> nuevaCamaraQt()
{
    return std::make_unique<FuenteCamaraQt>();
}

} // namespace kv::personnel
