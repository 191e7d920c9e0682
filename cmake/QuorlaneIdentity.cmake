# The product's identity, kept here once: the build system, the plug-in targets and the
# generated ProductIdentity.h all read these values.
set(QUORLANE_VERSION "8.0.9")
set(QUORLANE_COMPANY_NAME "Velmora Software")
set(QUORLANE_PRODUCT_NAME "VL Quorlane")
set(QUORLANE_MANUFACTURER_CODE "Vlmr")
set(QUORLANE_PRODUCT_CODE "Qrln")
# The maker's web host (product pages) and the web service's default base address. Both are build
# settings; the service address can also be changed at run time (see the service client).
set(QUORLANE_WEB_HOST "www.velmora-software.example")
set(QUORLANE_SERVICE_BASE_ADDRESS "https://api.velmora-software.example/")
