// SPDX-License-Identifier: GPL-3.0-or-later
// A Wayland window that holds an idle inhibitor (zwp_idle_inhibit_manager_v1)
// while it stands, as a video player does: a small grey toplevel with the
// inhibitor on its surface. Says "held" on its output once the compositor
// has shown it, and stands until it is ended.
#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr int Width = 200;
constexpr int Height = 150;

struct Globals {
    wl_compositor *compositor = nullptr;
    wl_shm *shm = nullptr;
    xdg_wm_base *shell = nullptr;
    zwp_idle_inhibit_manager_v1 *inhibitors = nullptr;
    bool configured = false;
};

void onGlobal(void *data, wl_registry *registry, uint32_t id, const char *interface, uint32_t)
{
    auto *globals = static_cast<Globals *>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        globals->compositor = static_cast<wl_compositor *>(wl_registry_bind(registry, id, &wl_compositor_interface, 1));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        globals->shm = static_cast<wl_shm *>(wl_registry_bind(registry, id, &wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        globals->shell = static_cast<xdg_wm_base *>(wl_registry_bind(registry, id, &xdg_wm_base_interface, 1));
    else if (std::strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0)
        globals->inhibitors = static_cast<zwp_idle_inhibit_manager_v1 *>(
            wl_registry_bind(registry, id, &zwp_idle_inhibit_manager_v1_interface, 1));
}

void onGlobalRemoved(void *, wl_registry *, uint32_t) {}

const wl_registry_listener RegistryListener = {onGlobal, onGlobalRemoved};

void onPing(void *, xdg_wm_base *shell, uint32_t serial)
{
    xdg_wm_base_pong(shell, serial);
}

const xdg_wm_base_listener ShellListener = {onPing};

void onSurfaceConfigure(void *data, xdg_surface *surface, uint32_t serial)
{
    xdg_surface_ack_configure(surface, serial);
    static_cast<Globals *>(data)->configured = true;
}

const xdg_surface_listener SurfaceListener = {onSurfaceConfigure};

void onToplevelConfigure(void *, xdg_toplevel *, int32_t, int32_t, wl_array *) {}
void onToplevelClose(void *, xdg_toplevel *) {}

const xdg_toplevel_listener ToplevelListener = {onToplevelConfigure, onToplevelClose, nullptr, nullptr};

wl_buffer *greyBuffer(wl_shm *shm)
{
    const int stride = Width * 4;
    const int size = stride * Height;
    const int fd = memfd_create("idle-inhibitor", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) < 0)
        return nullptr;
    void *pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED)
        return nullptr;
    std::memset(pixels, 0x80, size);
    munmap(pixels, size);
    wl_shm_pool *pool = wl_shm_create_pool(shm, fd, size);
    wl_buffer *buffer = wl_shm_pool_create_buffer(pool, 0, Width, Height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

} // namespace

int main()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fputs("no Wayland display\n", stderr);
        return 1;
    }
    Globals globals;
    wl_registry_add_listener(wl_display_get_registry(display), &RegistryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.compositor || !globals.shm || !globals.shell || !globals.inhibitors) {
        std::fputs("the compositor lacks xdg-shell or the idle inhibitor\n", stderr);
        return 1;
    }
    xdg_wm_base_add_listener(globals.shell, &ShellListener, nullptr);
    wl_surface *surface = wl_compositor_create_surface(globals.compositor);
    xdg_surface *role = xdg_wm_base_get_xdg_surface(globals.shell, surface);
    xdg_surface_add_listener(role, &SurfaceListener, &globals);
    xdg_toplevel *toplevel = xdg_surface_get_toplevel(role);
    xdg_toplevel_add_listener(toplevel, &ToplevelListener, nullptr);
    xdg_toplevel_set_title(toplevel, "idle inhibitor");
    wl_surface_commit(surface);
    while (!globals.configured && wl_display_dispatch(display) >= 0) {
    }
    wl_surface_attach(surface, greyBuffer(globals.shm), 0, 0);
    zwp_idle_inhibit_manager_v1_create_inhibitor(globals.inhibitors, surface);
    wl_surface_commit(surface);
    wl_display_roundtrip(display);
    std::puts("held");
    std::fflush(stdout);
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
