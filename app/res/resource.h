// Resource identifiers, shared by Zandrek.rc and the window definition.
#ifndef TRINOKE_APP_RES_RESOURCE_H
#define TRINOKE_APP_RES_RESOURCE_H

#define IDI_MAIN_ICON 1

#endif
