#pragma once
// The payroll companies window: the rows of [CATALOGO EMPRESAS] (where each company's payroll
// database is and how to reach it) and each company's pre-payroll concept settings. The record
// bar browses the table and loads the bound boxes; the window saves the row itself, with the
// database password sealed, so that no statement text ever carries it.
#include <QWidget>

class nBarra;
class nLabel;
class nRecordset;
class nText;

class VA_CATEMP : public QWidget {
    Q_OBJECT
public:
    // The boxes nText1(index).
    enum Campo : int {
        txtNumero = 0,
        txtNombre = 1,
        txtArchivo = 2,     // database file (type "A")
        txtPrefijo = 3,
        txtActualizacion = 4,
        txtTipo = 5,
        txtServidor = 6,
        txtUsuario = 7,
        txtPassword = 8,
        txtBaseDatos = 9,   // database name (type "S")
    };

    explicit VA_CATEMP(QWidget* parent = nullptr);

    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void nBarra1_Imprimir();
    // Shows the boxes of the selected database type.
    void aplicaTipo();

    nBarra* barra() const { return m_barra; }
    nText* campo(int index) const { return index >= 0 && index < 10 ? m_text1[index] : nullptr; }
    // The six settings boxes nText2(1..6).
    nText* ajuste(int index) const { return index >= 1 && index <= 6 ? m_text2[index - 1] : nullptr; }
    nLabel* etiquetaAlta() const { return m_alta; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    long clave() const;

    nBarra* m_barra;
    nLabel* m_alta;
    nText* m_text1[10] = {};
    nText* m_text2[6] = {};
};
