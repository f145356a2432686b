#pragma once
// The boxes of a company row that says where the company's database is and how to reach it:
// number, name, database type, file (type "A") or database name (server type), server, user and
// password, with the record bar that browses the rows and the label of a new row. The payroll
// companies window and the kiosk companies window place and handle them alike; each adds its own
// boxes, offers its own types and saves its own table.
#include <QString>

class QWidget;
class nBarra;
class nLabel;
class nText;

namespace ui {

class Constructor;

class ConexionEmpresa {
public:
    // The boxes nText1(index).
    enum Campo : int {
        txtNumero = 0,
        txtNombre = 1,
        txtArchivo = 2,     // database file (type "A")
        txtPrefijo = 3,     // payroll companies only
        txtActualizacion = 4,
        txtTipo = 5,
        txtServidor = 6,
        txtUsuario = 7,
        txtPassword = 8,
        txtBaseDatos = 9,   // database name (server type)
    };

    nText* campo(int index) const { return index >= 0 && index < 10 ? m_text1[index] : nullptr; }
    nBarra* barra() const { return m_barra; }
    nLabel* etiquetaAlta() const { return m_alta; }
    // Shows the boxes of the selected database type.
    void aplicaTipo();

protected:
    ConexionEmpresa() = default;
    ~ConexionEmpresa() = default;

    // Places the record bar of ventana over tabla and the hidden new-row label.
    void colocaBarra(Constructor& b, QWidget* ventana, const QString& tabla);
    // Places the shared boxes in marco, in tab order; the window places its own after them.
    void colocaConexion(Constructor& b, QWidget* marco);
    // Once built: the number box edits the catalogue, the date is read-only, the password is
    // masked, the file box browses payroll files; the types offered (the file kind only with
    // conArchivo) switch the boxes shown, through ventana.
    void preparaConexion(QWidget* ventana, const QString& catalogo, bool conArchivo);
    bool esArchivo() const;
    long clave() const;
    // After a row is read: the boxes of its type shown, the other type's database box and the
    // password empty and unmodified (the stored password never comes back to the window).
    void leeConexion();
    // Before a save: empties the boxes the type does not use and gives the database to store
    // (the file or the database name); cambiada tells whether either box was edited.
    QString baseAGrabar(bool& cambiada);
    static void vacia(nText* box);

    nText* m_text1[10] = {};
    nBarra* m_barra = nullptr;
    nLabel* m_alta = nullptr;
};

} // namespace ui
