#pragma once
// The kiosk companies window: one row of [CATALOGO EMPRESAS KIOSKO] per payroll company served by
// the web kiosk, with how to reach its kiosk database. The record bar browses the table and loads
// the bound boxes; the window saves the row itself, with the password sealed, so no statement
// text and no box ever carries it.
#include <QWidget>

class nBarra;
class nLabel;
class nRecordset;
class nText;

namespace kv::devices {

class VA_CATEMP_KIOSKO : public QWidget {
    Q_OBJECT
public:
    // The boxes nText1(index).
    enum Campo : int {
        txtNumero = 0,
        txtNombre = 1,
        txtArchivo = 2, // database file (type "A")
        txtActualizacion = 4,
        txtTipo = 5,
        txtServidor = 6,
        txtUsuario = 7,
        txtPassword = 8,
        txtBaseDatos = 9, // database name (server type)
    };

    explicit VA_CATEMP_KIOSKO(QWidget* parent = nullptr);

    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void nBarra1_Imprimir();
    // Shows the boxes of the selected database type.
    void aplicaTipo();
    // The listing of every kiosk company.
    static void Reporte();

    nBarra* barra() const { return m_barra; }
    nText* campo(int index) const { return index >= 0 && index < 10 ? m_text1[index] : nullptr; }
    nLabel* etiquetaAlta() const { return m_alta; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    long clave() const;

    nBarra* m_barra;
    nLabel* m_alta;
    nText* m_text1[10] = {};
};

} // namespace kv::devices
