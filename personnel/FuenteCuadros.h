#pragma once
// Where the camera window gets its pictures: the first camera of the workstation, its own
// dialogs, and the frames of its preview. The program uses the Qt Multimedia camera; tests
// install a source of generated frames (no camera is needed).
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace kv::personnel {

class FuenteCuadros : public QObject {
    Q_OBJECT
public:
    using Creador = std::function<std::unique_ptr<FuenteCuadros>()>;
    // A new source: the installed creator's, else the workstation's camera.
    static std::unique_ptr<FuenteCuadros> crear();
    // Replaces where sources come from; an empty creator gives back the camera.
    static void instalar(Creador creador);

    using QObject::QObject;

    // The camera's name (the window's caption).
    virtual QString nombre() const = 0;
    // Connects the first camera and starts it; false when there is none or it does not start.
    virtual bool conectar() = 0;
    // Stops the camera; no more frames come.
    virtual void desconectar() = 0;
    // Which of the camera's dialogs exist: choosing the source, the format, the display.
    virtual bool tieneFuente() const = 0;
    virtual bool tieneFormato() const = 0;
    virtual bool tieneDisplay() const = 0;
    virtual void dialogoFuente(QWidget* padre) = 0;
    virtual void dialogoFormato(QWidget* padre) = 0;
    virtual void dialogoDisplay(QWidget* padre) = 0;
    // The preview: at most one frame every ms milliseconds.
    virtual void setIntervalo(int ms) = 0;
    // The size of the frames now.
    virtual QSize tamano() const = 0;
    // The last frame, null while none came.
    virtual QImage cuadroActual() const = 0;

signals:
    // A frame of the preview.
    void cuadro(const QImage& imagen);
    // The frames' size changed (a format chosen).
    void tamanoCambiado(const QSize& tamano);
};

// The workstation's camera through Qt Multimedia.
std::unique_ptr<FuenteCuadros> nuevaCamaraQt();

} // namespace kv::personnel
