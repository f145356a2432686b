#pragma once
// "Editor de credenciales": lists the ID-card print formats of the data folder, loads one into a
// grid of format lines, edits, copies and moves lines, sets the print options and saves the
// format back (or deletes its file when no line is left).
#include "personnel/EditorLineaFormato.h"
#include "personnel/FormatoCre.h"

#include <QDialog>

class nButton;
class nCheck;
class nLabel;
class nText;
class QLineEdit;
class QListWidget;
class QTableWidget;

class VAR_EDITOR : public QDialog {
    Q_OBJECT
public:
    explicit VAR_EDITOR(QWidget* parent = nullptr);

    // Opens modally on a format file name with its four-character extension ("Credencial.CRE").
    void Doit(const QString& archivo);

    void CargaLista(const QString& nombre);
    void GetFormato();
    void PutFormato();
    // The name box was left or an entry of its list chosen.
    void cambioNombre();
    void Borrar();
    void Salir();

    // Grid keys (Qt key and modifiers); the selection runs from the current line to `otro`.
    void teclaGrid(int tecla, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void selecciona(int actual, int otro = -1);
    int filaActual() const { return m_actual; }
    QString CuentaLineas();

    void Start_Edit(int fila);
    void Cancel_Edit();
    // The cell editor's keys: Tab/Enter forward, Shift+Tab/Escape back, list keys.
    void teclaEditor(int tecla, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void escribeEditor(const QString& texto);

    QList<kv::personnel::formato::Linea>& filas() { return m_filas; }
    kv::personnel::EditorLineaFormato& editor() { return m_editor; }
    bool puedeModificar() const { return m_permiso; }
    void setPuedeModificar(bool p);
    bool guardarHabilitado() const;

    nLabel* lblCaption;
    nText* Detalle[2];   // 0 name (editable list), 1 description
    nCheck* Check1[6];   // 1..5: "Confirmar", "A octavos", "Letra compacta", "Con copia", "Horizontal"
    QTableWidget* fg;
    QLineEdit* fg_Rtxt;  // the cell editor laid over the edited cell
    QListWidget* mnu;    // variables and commands
    QListWidget* Mnu2;   // options of the edited line
    nButton* nButton1[5];
    nLabel* ID_OpenDocs; // line counter

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pinta();
    void sincronizaEditor(kv::personnel::EditorLineaFormato::Resultado r);
    void habilitaGuardar();
    QList<int> seleccionadas() const;
    void quita(const QList<int>& filas);
    QString nombre() const;

    QList<kv::personnel::formato::Linea> m_filas{kv::personnel::formato::Linea{}};
    kv::personnel::EditorLineaFormato m_editor{m_filas};
    kv::personnel::formato::Opciones m_opciones; // a new format with none shown before is a report
    QList<kv::personnel::formato::Linea> m_portapapeles;
    QString m_ultimoLeido;
    QString m_doit;
    bool m_permiso = false, m_cargando = false, m_seleccionando = false;
    int m_actual = 0, m_otro = 0;
};
