#pragma once
// What the four clock configuration windows share: one clock row of the window's kind is loaded
// into the fields, edited, tested through the family's driver and saved. Each family's window
// (VA_CATREL, VA_CATRELZK, VA_CATRELSUPREMA, VA_CATRELSTA2) only names its kind.
#include "devices/Relojes.h"

#include <QDialog>
#include <QList>
#include <functional>

class QFrame;
class QVBoxLayout;
class nButton;
class nCheck;
class nLabel;
class nTabStrip;
class nText;
namespace ui {
class Constructor;
}

namespace kv::devices {

class cVentanaReloj : public QDialog {
    Q_OBJECT
public:
    enum Tab { TabLan = 1, TabSerial = 2, TabSql = 3 };

    // Loads the clock of the window's kind with that key, or prepares a new one with it.
    void BuscaRegistro(quint8 clave);
    // Accept: checks, saves and closes; a refused or failed save keeps the window open with
    // the edits. True when saved.
    bool Aceptar();
    void Cancelar();
    // Connection test; true when the clock answered.
    bool Probar();
    // ZK: the product name of the clock (the status label shows it).
    void ProductoNombre();
    // ZK: looks for the clock on the serial ports 1 to 21; a second call while running cancels.
    void DetectarPuerto();
    // Checks the record limit as leaving its field does; false (with its message) when outside.
    bool ValidarLimite();

    int tipo() const { return m_c.tipo; }
    quint8 clave() const { return m_c.clave; }
    bool cancelado() const { return m_cancel; }
    bool registroNuevo() const;
    int tabSeleccionado() const;
    void seleccionarTab(int tab);
    QString estado() const;
    bool indicadorExito() const;
    bool indicadorFalla() const;

    // Fields (tests set them as the user would).
    nText* txtClave;
    nText* txtDescripcion;
    nText* txtSerie = nullptr;
    nText* txtPassword = nullptr;
    nText* txtIp;
    nText* txtPuerto;
    nText* txtVelocidad;
    nText* txtLimite = nullptr;
    nText* txtEspera = nullptr;
    nCheck* chkBorrar = nullptr;
    nCheck* chkComedor = nullptr;
    nCheck* chkMultimedia = nullptr;
    nCheck* chkRostro = nullptr;
    nCheck* chkSoloKiosko = nullptr;
    nCheck* chkImportarKiosko = nullptr;
    nCheck* chkSql = nullptr;
    QList<nText*> txtSql;
    nButton* btnProbar;
    nButton* btnAceptar;
    nButton* btnCancelar;
    nButton* btnProducto = nullptr;
    nButton* btnDetectar = nullptr;
    nLabel* lblDetectar = nullptr;

    // When set, replaces the modal loop of Doit: it receives the shown window and accepts or
    // cancels it (tests answer the window this way). Left open counts as cancelled.
    static std::function<void(cVentanaReloj&)> alMostrar;

protected:
    cVentanaReloj(int tipo, quint8 clave, QWidget* parent);
    // Shows the window modally; hands back the key last loaded and the cancel flag.
    static void mostrar(cVentanaReloj& w, quint8& clave, bool& cancel);
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void construir();
    // The tab strip of the connection pages in its host widget.
    QWidget* construirPestanas(ui::Constructor& b);
    void construirOpciones(ui::Constructor& b, QVBoxLayout* v);
    void leerCampos();
    bool empezarPrueba();
    void habilitarPrueba(bool on);
    void resultadoPrueba(bool ok);
    bool probarKiosko(const QString& ip);
    bool probarConexion();

    Relojes::ConfigReloj m_c;
    bool m_cancel = false;
    bool m_primeraCarga = true;
    bool m_detectando = false;
    nLabel* m_caption;
    nLabel* m_nuevo;
    nLabel* m_estado;
    nTabStrip* m_tabs;
    QFrame* m_ok;
    QFrame* m_falla;
};

} // namespace kv::devices
