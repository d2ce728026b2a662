"""Writes the game's content files from the builders beside it:
    python3 tools/content/build_content.py"""
import build_scene
import build_ui
import build_world

if __name__ == "__main__":
    build_ui.main()
    build_world.main()
    build_scene.main()
