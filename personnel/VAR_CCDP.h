#pragma once
// The cost-centre and department window: the organisation tree of [CATALOGO CENTROS DE COSTOS]
// on the account bar and the account-code entry, with each department's shifts, rest days,
// exit-punch cap and supervisors. Rows come from the payroll synchronisation: the window names,
// configures and deletes them, never creates them.
#include <QHash>
#include <QString>
#include <QWidget>

class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;
class nBarraCuenta;
class nButton;
class nCheck;
class nCuenta;
class nFrame;
class nLabel;
class nTabStrip;
class nText;

class VAR_CCDP : public QWidget {
    Q_OBJECT
public:
    explicit VAR_CCDP(QWidget* parent = nullptr);

    // Positions the window on a key; once loaded it moves the bar at once, otherwise the load
    // opens on it. The caller shows the window afterwards.
    void vupsi(const QString& clave);

    // The key of cost centre cc (dep 0) or of its department dep under a CCDP_FMTO format
    // ("99 99" when blank): each number zero-padded to its group's width.
    static QString clave(long cc, long dep, const QString& formato);
    // Level of a key: its blanks plus one.
    static int nivel(const QString& clave);
    // The 999-character allowed-shift text of a set of checked shift keys.
    static QString textoTurnos(const QList<int>& claves);

    // The bar's events as the window handles them.
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void nBarra1_Baja(bool& cancel);
    void nDeptos_Click();
    // The printed catalogue: cost centres with their departments' shifts, supervisors and rest days.
    void Reporte();

    // Makes the tree show a key; false when it cannot.
    bool SelectNode(const QString& clave);

    nBarraCuenta* barra() const { return m_barra; }
    nCuenta* cuenta() const { return m_cuenta; }
    QTreeWidget* arbol() const { return m_arbol; }
    QListWidget* turnos() const { return m_turnos; }
    QListWidget* usuarios() const { return m_usuarios; }
    nText* descripcion() const { return m_texto[0]; }
    nText* rol() const { return m_rol; }
    nText* minutos() const { return m_minutos; }
    nText* supervisor(int i) const { return m_sup[i]; }
    nCheck* dia(int i) const { return m_dia[i]; }
    nCheck* descansoVariable() const { return m_descVar; }
    nCheck* descansoFlotante() const { return m_flotante; }
    nCheck* topar() const { return m_topar; }
    nCheck* usarRoles() const { return m_roles; }
    nButton* deptos() const { return m_deptos; }
    nFrame* marcoTurnos() const { return m_frame3; }
    nLabel* etiquetaAlta() const { return m_nuevo; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void FillRoot();
    void FillData();
    void expandir(QTreeWidgetItem* nodo);
    QTreeWidgetItem* agregarNodo(QTreeWidgetItem* padre, const QString& clave, const QString& nombre);
    void leer(class nRecordset& rs, int& esUpdate);
    void modificado(bool conDeptos = true);
    void borrarNodo(QTreeWidgetItem* nodo);
    QString formato() const;

    nBarraCuenta* m_barra;
    nCuenta* m_cuenta;
    nFrame* m_frame1;
    nFrame* m_frame3;
    nFrame* m_frame4;
    nTabStrip* m_tabs;
    nLabel* m_nuevo;
    QTreeWidget* m_arbol;
    QListWidget* m_turnos;
    QListWidget* m_usuarios;
    nText* m_texto[1];
    nText* m_rol;
    nText* m_minutos;
    nText* m_sup[3];
    nCheck* m_dia[7];
    nCheck* m_descVar;
    nCheck* m_flotante;
    nCheck* m_topar;
    nCheck* m_roles;
    nButton* m_deptos;
    QHash<QString, QTreeWidgetItem*> m_nodos;
    QString m_vupsi;
    bool m_permiso = false;
    bool m_cargando = false;
};
