#pragma once
// "Impresión de credenciales.": the layout, one employee or a selection, the reason and the order
// of an ID-card print; the run itself is ImpresionCredenciales.
#include "personnel/ImpresionCredenciales.h"

#include <QWidget>

class nButton;
class nCheck;
class nLabel;
class nNavigation;
class nText;
class QLabel;

namespace kv::personnel {

class UT_IMPCRED : public QWidget {
    Q_OBJECT
public:
    explicit UT_IMPCRED(QWidget* parent = nullptr);

    void nCheck1_Click(int index);
    void VerificaEmpleado();
    void nButton1_Click();
    void nNavigation1_Click(int button);
    // The run's inputs from the boxes, and the cleaned selections written back.
    ImpresionCredenciales::Opciones opciones() const;
    // The chosen layout's name (the layout box's text).
    QString formatoElegido() const;
    const QString& carpetaFotos() const { return m_carpetaFotos; }
    // Why there are no photos (no folder, or no pictures in it), shown in the photo's place.
    const QString& avisoFotos() const { return m_avisoFotos; }
    // Where the layouts are listed from; tests point it elsewhere before cargar().
    void setCarpeta(const QString& c) { m_carpeta = c; }
    // Fills the lists and applies the remembered layout (done once when the window opens).
    void cargar();

    nCheck* nCheck1[2];
    nText* nText1;  // "Empleado:"
    nLabel* nLabel1;
    QLabel* sFoto;
    nLabel* lbVigente;
    nText* RtxtBox1_3; // "No. de empleado:"
    nText* stxt[7] = {};
    nCheck* Orden[3];
    nText* Combo1;
    nButton* nButton1;
    nNavigation* nNavigation1;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QString m_carpeta;
    QString m_carpetaFotos;
    QString m_avisoFotos;
    void sinFoto();
};

} // namespace kv::personnel
