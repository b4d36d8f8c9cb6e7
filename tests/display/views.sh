# The fixed views the capture test renders and compares: name, then the program's options.
# Sourced by capture_test.sh and update_references.sh.
VIEWS=(
  "start|--frames 1"
  "underwater|--frames 3 --camera 200,-70,-300,-5,-30"
  "grazing|--frames 3 --camera -450,12,-450,4,45"
  "steep|--frames 3 --camera -100,450,-100,80,20"
  "previews|--frames 3 --show-textures"
)
# References are stored at half size (512 x 384) to keep the repository small.
REFERENCE_SCALE="50%"
