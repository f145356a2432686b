#pragma once
// The holiday catalogue window: browse, capture, change, delete and print the rows of
// [Catalogo Dias Festivos]; its button opens the generation of the official days of a year.
// The record bar runs in manual mode: every button only raises its event and the window does
// the work through DiasFestivos.
#include <QDate>
#include <QWidget>

class nBarra;
class nButton;
class nCheck;
class nFrame;
class nLabel;
class nText;

class VA_CATDIAS : public QWidget {
    Q_OBJECT
public:
    explicit VA_CATDIAS(QWidget* parent = nullptr);

    // Shows a row (an invalid date: the end of the catalogue, the new-record state).
    void mostrar(const QDate& fecha);
    bool esNuevo() const { return m_nuevo; }
    QDate fecha() const;

    // The bar's events, as the window handles them.
    void nBarra1_Primero();
    void nBarra1_Ultimo();
    void nBarra1_Siguiente();
    void nBarra1_Anterior();
    void nBarra1_Alta();
    void nBarra1_Baja();
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void nBarra1_Imprimir();
    // Validation of a typed date.
    void nText1_Validar(QVariant& valor, bool& cancel);
    // A click on one of the two kind boxes (0 "Festivo", 1 "No laboral u Oficial").
    void nChkTipo_Click(int index);
    void nButton1_Click();

    nBarra* barra() const { return m_barra; }
    nText* campoFecha() const { return m_fecha; }
    nText* campoDescripcion() const { return m_descripcion; }
    nCheck* tipo(int index) const { return m_tipo[index]; }
    nLabel* etiquetaAlta() const { return m_alta; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    nBarra* m_barra;
    nLabel* m_alta;
    nText* m_fecha;
    nText* m_descripcion;
    nCheck* m_tipo[2];
    nButton* m_generar;
    bool m_nuevo = false;
    bool m_tipoEnCurso = false;
};
