#pragma once
// "Selección fotografías": places the employee photo (code 21) or a picture file (code 22) on a
// card: top and left in centimetres, the size in centimetres or as a percentage of the picture's
// natural size, and whether distortion is allowed. Writes the placement into the edited line.
#include "personnel/FormatoCre.h"

#include <QDialog>

class nButton;
class nCheck;
class nFrame;
class nLabel;
class nText;
class QLabel;
class QSpinBox;

class VAR_EDITOR_FOTOS : public QDialog {
    Q_OBJECT
public:
    explicit VAR_EDITOR_FOTOS(QWidget* parent = nullptr);

    // The employee photo; true when accepted, after writing the line's Mascarilla.
    bool Empleados(kv::personnel::formato::Linea& l, const QString& carpetaFotos);
    // A picture file; true when accepted, after writing the line's Identificación and Mascarilla.
    // A stored name without a folder is looked for in carpetaPrograma.
    bool Imagenes(kv::personnel::formato::Linea& l, const QString& carpetaPrograma);
    bool LoadImagen(const QString& ruta);

    // Leaving a box: the file box loads its file; the others move their arrows.
    void salirCaja(int i);
    void setArrow(int i, int valor);
    int arrow(int i) const;
    double valorCaja(int i) const;
    bool cancelado() const { return m_cancelado; }
    double anchoNatural() const { return m_anchoNatural; }
    double altoNatural() const { return m_altoNatural; }
    void cmdOk_Click();
    void cmdCancel_Click();

    nLabel* lblCaption;
    nText* RtxtBox1[7];  // 0 file or folder, 1 top, 2 left, 3 width, 4 height (cm), 5 width %, 6 height %
    QSpinBox* UpDown1[7]; // 1..6, hundredths of a centimetre or percent
    nFrame* Frame1[2];
    QLabel* Image1; // the preview
    nCheck* Check1;
    nButton* cmdOk;
    nButton* cmdCancel;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void cambioArrow(int i);
    void leeColocacion(const QString& mascarilla);
    QString colocacion() const;
    void muestraCaja(int i, double v);
    bool muestra();

    bool m_cancelado = false, m_requerida = false, m_cargada = false, m_eco = false;
    double m_anchoNatural = 0, m_altoNatural = 0;
    QString m_archivo;
};
