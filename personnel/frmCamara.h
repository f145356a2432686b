#pragma once
// The camera window of the employee windows: the live picture of the workstation's camera, its
// settings and "Tomar Foto", which hands the current frame to the window that opened it. It
// writes no file: the employee window's save does (FotoCamara).
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QToolBar;
class QToolButton;

namespace kv::personnel {

class FuenteCuadros;

class frmCamara : public QWidget {
    Q_OBJECT
public:
    using AlTomar = std::function<void(const QImage&)>;

    // Opens the one camera window for the employee window `opener` and brings it to the front;
    // each photo taken goes to alTomar. Without a camera: its message, and null. The window
    // closes with its opener.
    static frmCamara* Abrir(QWidget* opener, AlTomar alTomar);
    // The camera window open now, or null.
    static frmCamara* actual();

    ~frmCamara() override;

    // The toolbar's tools by key: ID_Display, ID_Formato, ID_Fuente, ID_Salir, ID_TomarFoto.
    void ToolClick(const QString& key);
    QAction* herramienta(const QString& key) const;
    // Sizes the picture to the camera's frames and the window around it.
    void ResizeCaptureWindow();
    bool noCargada() const { return m_bNoLoad; }

    QToolBar* SSActiveToolBars1;
    QLabel* lwndC; // the live picture

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    frmCamara(QWidget* opener, AlTomar alTomar);
    void cargar();
    void mostrar(const QImage& cuadro);

    std::unique_ptr<FuenteCuadros> m_fuente;
    AlTomar m_alTomar;
    bool m_bNoLoad = false;
    static QPointer<frmCamara> s_actual;
};

} // namespace kv::personnel
